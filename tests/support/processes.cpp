/*
 * Runs a server or a Redis as a child process for a test and finds out when it is ready.
 * ServerProcess and RedisProcess both start their program through a ChildProcess, then poll until
 * it is ready, ends or uses up 5 s. The server picks its own port, which is read back from its
 * log, while Redis is handed one found free just before. Ending goes through Stop, which asks
 * first and kills later, except where Restart kills at once.
 */
#include "processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

// Gives a connected socket that the caller must close, or -1. Close-on-exec keeps it out of
// children spawned meanwhile.
int ConnectLoopback(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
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

// Redis answers a PING once it listens and has loaded its file ("-LOADING" until then; a
// server with a password answers "-NOAUTH", which is ready too).
bool RedisAnswers(uint16_t port) {
    int fd = ConnectLoopback(port);
    if (fd < 0) return false;
    // A listener that stays silent for 0.2 s counts as not ready, and the caller's loop asks
    // again.
    timeval tv{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const char ping[] = "PING\r\n";
    char answer[16] = {};
    bool ready = write(fd, ping, sizeof ping - 1) == sizeof ping - 1 &&
                 read(fd, answer, sizeof answer - 1) > 0 &&
                 std::strncmp(answer, "-LOADING", 8) != 0;
    close(fd);
    return ready;
}

}  // namespace

// Binding with the port left at 0 makes the system choose a free one, which getsockname reads
// back. The port is released before returning, so another process may take it first. Returns 0 on
// failure.
uint16_t FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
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

// Tells that something accepts connections on the port, not what it is. With no time allowed it
// returns false without a try.
bool WaitListening(uint16_t port, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        int fd = ConnectLoopback(port);
        if (fd >= 0) {
            close(fd);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// --- ChildProcess ---

ChildProcess::~ChildProcess() {
    Stop();
}

// True means the program was spawned, not that it is still running. A child from an earlier Start
// is stopped first, because pid_ can follow only one.
bool ChildProcess::Start(std::vector<std::string> args, const ChildOptions& options) {
    Stop();
    status_ = -1;
    // The limits are set by util-linux's own wrappers, so they hold from the program's first
    // instruction on.
    if (options.pinCpu >= 0)
        args.insert(args.begin(), {"taskset", "--cpu-list", std::to_string(options.pinCpu)});
    // Put in front of taskset, so pinCpu 2 and openFiles 64 give: prlimit --nofile=64:64 --
    // taskset --cpu-list 2 program. Both wrappers replace themselves with what they run, so the
    // pid stays that of the program.
    if (options.openFiles > 0) {
        const std::string n = std::to_string(options.openFiles);
        args.insert(args.begin(), {"prlimit", "--nofile=" + n + ":" + n, "--"});
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // posix_spawn, not fork: a forked copy of a test process with many threads can find the
    // allocator's lock held by a thread it does not have, and hang before it runs anything.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Comes after the open, so that stderr joins the file and not the old stdout.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, usual;
    sigemptyset(&none);
    sigemptyset(&usual);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&usual, signal);
    posix_spawnattr_setsigmask(&attributes, &none);  // SIGTERM must reach it
    // Ignored signals stay ignored across an exec, so these go back to their default action in the
    // child.
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    pid_ = failed ? -1 : pid;
    return pid_ > 0;
}

void ChildProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT);  // a paused one would never see the first
    // A program that does not end on its own within the limit is killed: a stuck child must
    // fail its test, not hang it.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Kill();
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void ChildProcess::Signal(int signal) {
    // Without the check, a pid of -1 would send the signal to every process this user may signal.
    if (pid_ > 0) kill(pid_, signal);
}

// Does not wait. The first call after the end collects the child and keeps its raw wait status, in
// which an exit code of 1 reads 256; later calls see no pid and return true, as does a child never
// started.
bool ChildProcess::Exited() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = status;
    pid_ = -1;
    return true;
}

// --- ServerProcess ---

ServerProcess::ServerProcess(std::vector<std::string> args, std::string logFile,
                             ChildOptions options)
    : logFile_(std::move(logFile)) {
    if (logFile_.empty()) {
        std::string pattern = std::filesystem::temp_directory_path() / "tarabel-server-XXXXXX";
        int fd = mkstemp(pattern.data());
        if (fd < 0) return;
        close(fd);
        logFile_ = pattern;
        ownLog_ = true;
    }
    // A log file given by the caller may hold an earlier run's output, whose listening line names
    // an old port; Output leaves out what came before this size.
    logStart_ = Output().size();
    args.insert(args.begin(), TARABEL_SERVER_PATH);
    args.insert(args.end(), {"--bind", "127.0.0.1", "--port", "0"});
    options.outputFile = logFile_;
    if (!child_.Start(std::move(args), options)) return;

    // "tarabel515-server listening on ws://127.0.0.1:PORT/rooms"
    const std::string marker = "listening on ws://127.0.0.1:";
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        const std::string out = Output();
        const auto at = out.find(marker);
        // Waits for the line's end too: a half-written line could show port 43210 as 432.
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            port_ = static_cast<uint16_t>(std::atoi(out.c_str() + at + marker.size()));
            return;
        }
        if (child_.Exited()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ServerProcess::~ServerProcess() {
    // Stopped before the file goes, as the child can write to it until its end.
    child_.Stop();
    if (ownLog_) std::remove(logFile_.c_str());
}

std::string ServerProcess::RoomsUrl() const {
    return "ws://127.0.0.1:" + std::to_string(port_) + "/rooms";
}

std::string ServerProcess::HttpUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string ServerProcess::Output() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    return all.size() >= logStart_ ? all.substr(logStart_) : all;
}

// --- RedisProcess ---

RedisProcess::RedisProcess(std::string folder, std::vector<std::string> extra,
                           RedisSecurity security)
    : folder_(std::move(folder)), extra_(std::move(extra)), security_(std::move(security)) {
    if (!folder_.empty()) std::filesystem::create_directories(folder_);
    files_ = folder_.empty() ? own_.path() : folder_;
    if (security_.tls && !MakeCertificates()) return;
    // A port found free may be taken by a parallel test before Redis binds it: take another.
    for (int attempt = 0; attempt < 3 && !ok_; ++attempt) {
        port_ = FreeLoopbackPort();
        ok_ = Launch();
    }
}

bool RedisProcess::MakeCertificates() {
    const std::string tls = files_ + "/tls";
    std::filesystem::create_directories(tls);
    const std::string quiet = " >/dev/null 2>&1";
    const std::string commands[] = {
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test-ca -keyout " + tls +
            "/ca.key -out " + tls + "/ca.crt" + quiet,
        "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + tls +
            "/redis.key -out " + tls + "/redis.csr" + quiet,
        "echo subjectAltName=IP:127.0.0.1 > " + tls + "/san.ext",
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
    const std::string conf = files_ + "/redis.conf";
    std::ofstream(conf) << (security_.password.empty()
                                ? ""
                                : "requirepass " + security_.password + "\n");
    const std::string port = std::to_string(port_), tls = files_ + "/tls";
    // For a repeated option Redis takes the last one: the TLS options' --port 0 closes the plain
    // port set here, and extra_ at the end can override the rest.
    std::vector<std::string> args{"redis-server", conf,        "--port", port,
                                  "--bind",       "127.0.0.1", "--save", ""};
    if (security_.tls) {
        args.insert(args.end(),
                    {"--port", "0", "--tls-port", port, "--tls-cert-file", tls + "/redis.crt",
                     "--tls-key-file", tls + "/redis.key", "--tls-ca-cert-file", tls + "/ca.crt",
                     "--tls-auth-clients", "no"});
    }
    if (folder_.empty()) {
        args.insert(args.end(), {"--appendonly", "no", "--logfile", "/dev/null"});
    } else {
        args.insert(args.end(),
                    {"--dir", folder_, "--appendonly", "yes", "--logfile", "redis.log"});
    }
    args.insert(args.end(), extra_.begin(), extra_.end());
    if (!child_.Start(std::move(args))) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        // Over TLS a plain PING gets nothing back: accepting connections counts as ready.
        if (security_.tls ? WaitListening(port_, 0.05) : RedisAnswers(port_)) return true;
        if (child_.Exited()) return false;  // no redis-server, or the port was taken
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A stopped process keeps its connections open but answers nothing, so clients meet silence rather
// than a refusal.
void RedisProcess::Pause() {
    child_.Signal(SIGSTOP);
}

void RedisProcess::Resume() {
    child_.Signal(SIGCONT);
}

// Kills without an orderly shutdown, then launches once on the same port with the same files.
// Without a folder the data is gone.
bool RedisProcess::Restart() {
    child_.Kill();
    ok_ = Launch();
    return ok_;
}

// --- TempDir ---

TempDir::TempDir() {
    std::string pattern = std::filesystem::temp_directory_path() / "tarabel-test-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code form keeps remove_all from throwing file errors in a destructor; what it
    // cannot remove stays behind.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace support
