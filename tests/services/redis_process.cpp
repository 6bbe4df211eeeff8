/*
 * Runs one redis-server for a test and decides when it is usable. The constructor prepares the
 * folder, has certificates made when TLS is asked for, then tries free ports through Launch, which
 * writes the config, forks, and polls Answers until the server replies, ends, or five seconds
 * pass. The methods share pid_: above zero it names a child still to be waited for, and it goes
 * back to -1 once Launch or Kill has reaped it, so no later signal reaches a reused pid.
 */
#include "redis_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace servicestest {

namespace {

int ConnectLoopback(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// "+PONG" to a PING (or "-NOAUTH", asking for the password first): listening, and done loading
// its file. Over TLS, accepting connections is taken for ready.
bool Answers(uint16_t port, bool tls) {
    int fd = ConnectLoopback(port);
    if (fd < 0) return false;
    if (tls) {
        close(fd);
        return true;
    }
    // Bounds the wait for a reply to 200 ms, so a server that accepts but stays silent cannot hold
    // up Launch's polling.
    timeval tv{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const char ping[] = "PING\r\n";
    char answer[16] = {};
    // Six bytes go out, without the string's NUL. A reply such as -LOADING matches neither prefix,
    // so Launch asks again.
    bool pong = write(fd, ping, sizeof ping - 1) == sizeof ping - 1 &&
                read(fd, answer, sizeof answer - 1) > 0 &&
                (std::strncmp(answer, "+PONG", 5) == 0 || std::strncmp(answer, "-NOAUTH", 7) == 0);
    close(fd);
    return pong;
}

}  // namespace

uint16_t FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    uint16_t port = 0;
    // sin_port is still 0, so bind lets the kernel pick a port and getsockname reads it back. If
    // either fails, 0 is returned.
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
        port = ntohs(at.sin_port);
    close(fd);
    return port;
}

RedisProcess::RedisProcess(std::string folder, RedisSecurity security)
    : folder_(std::move(folder)), security_(std::move(security)) {
    std::filesystem::create_directories(folder_);
    if (security_.tls && !MakeCertificates()) return;
    // A port found free may be taken by a parallel test before Redis binds it: take another.
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
        port_ = FreeLoopbackPort();
        Launch();
    }
}

RedisProcess::~RedisProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT);  // a paused one would never see the first
    waitpid(pid_, nullptr, 0);
}

bool RedisProcess::MakeCertificates() {
    const std::string tls = folder_ + "/tls";
    std::filesystem::create_directories(tls);
    const std::string quiet = " 2>/dev/null";
    // Order matters: the CA signs the request made second, and san.ext must exist before the last
    // command copies its address into the certificate, where clients look for 127.0.0.1.
    const std::string commands[] = {
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test-ca -keyout " + tls +
            "/ca.key -out " + tls + "/ca.crt" + quiet,
        "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + tls +
            "/redis.key -out " + tls + "/redis.csr" + quiet,
        "printf 'subjectAltName=IP:127.0.0.1\\n' > " + tls + "/san.ext",
        "openssl x509 -req -in " + tls + "/redis.csr -CA " + tls + "/ca.crt -CAkey " + tls +
            "/ca.key -CAcreateserial -days 2 -extfile " + tls + "/san.ext -out " + tls +
            "/redis.crt" + quiet,
    };
    for (const std::string& command : commands) {
        if (std::system(command.c_str()) != 0) return false;
    }
    return true;
}

bool RedisProcess::Launch() {
    const std::string conf = folder_ + "/redis.conf";
    if (FILE* f = std::fopen(conf.c_str(), "w")) {
        if (!security_.password.empty()) std::fprintf(f, "requirepass %s\n", security_.password.c_str());
        std::fclose(f);
    }
    pid_ = fork();
    if (pid_ == 0) {
        const std::string port = std::to_string(port_), tls = folder_ + "/tls";
        // clang-format off
        std::vector<std::string> args{"redis-server", conf, "--port", port,
                                      "--bind", "127.0.0.1", "--dir", folder_,
                                      "--appendonly", "yes", "--save", "", "--logfile", "redis.log"};
        // A later option overrides an earlier one, so --port 0 turns the plain port off and port_
        // serves TLS alone.
        if (security_.tls)
            args.insert(args.end(), {"--port", "0", "--tls-port", port,
                                     "--tls-cert-file", tls + "/redis.crt",
                                     "--tls-key-file", tls + "/redis.key",
                                     "--tls-ca-cert-file", tls + "/ca.crt",
                                     "--tls-auth-clients", "no"});
        // clang-format on
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change from here on.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only if execvp fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    if (pid_ < 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Answers(port_, security_.tls)) return true;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;  // it ended by itself (no redis-server, or the port was taken)
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Too slow to answer counts as failed: Kill resets pid_, which lets the constructor try
    // another port.
    Kill();
    return false;
}

void RedisProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void RedisProcess::Pause() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void RedisProcess::Resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

bool RedisProcess::Restart() {
    // Kill waits for the old process, so its port is released before Launch needs it again. There
    // is one try only, since another port would change Url().
    Kill();
    return Launch();
}

}  // namespace servicestest
