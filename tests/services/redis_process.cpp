/*
 * Runs a redis-server child on loopback and steers it with signals. The constructor picks a port
 * and calls Launch, which forks, execs and then polls with PING until the child answers, exits or
 * five seconds pass. pid_ is the state the methods share: above zero it names a child not yet
 * reaped, and at -1 the signalling methods do nothing.
 */
#include "redis_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// "+PONG" to a PING: listening, and done loading its file.
bool Answers(uint16_t port) {
    int fd = ConnectLoopback(port);
    if (fd < 0) return false;
    // A port that accepts but stays silent costs about 200 ms here, so Launch gets back to
    // checking its deadline and the child's exit.
    timeval tv{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const char ping[] = "PING\r\n";
    char answer[16] = {};
    bool pong = write(fd, ping, sizeof ping - 1) == sizeof ping - 1 &&
                read(fd, answer, sizeof answer - 1) > 0 && std::strncmp(answer, "+PONG", 5) == 0;
    close(fd);
    return pong;
}

}  // namespace

// Binding to port 0 makes the kernel choose an unused port, and getsockname reads it back. The
// close gives the port up again, so the result is a hint and not a reservation; 0 means that a
// call failed.
uint16_t FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
        port = ntohs(at.sin_port);
    close(fd);
    return port;
}

RedisProcess::RedisProcess(std::string folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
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

bool RedisProcess::Launch() {
    pid_ = fork();
    if (pid_ == 0) {
        // clang-format off
        std::vector<std::string> args{"redis-server", "--port", std::to_string(port_),
                                      "--bind", "127.0.0.1", "--dir", folder_,
                                      "--appendonly", "yes", "--save", "", "--logfile", "redis.log"};
        // clang-format on
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only if the exec failed; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    if (pid_ < 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Answers(port_)) return true;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;  // it ended by itself (no redis-server, or the port was taken)
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Alive but silent at the deadline: ending it keeps the rule that pid_ above zero after Launch
    // means a server that answered.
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

// Kill reaps the old child first, so it no longer holds port_ or the folder. One attempt only,
// since the port must stay the same.
bool RedisProcess::Restart() {
    Kill();
    return Launch();
}

}  // namespace servicestest
