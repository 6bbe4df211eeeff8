/*
 * Runs the room service as a child process and learns its port from the first line it prints. The
 * constructor forks and reads that line through a pipe, Url() builds on the port found, and the
 * destructor or Kill() ends and reaps the child.
 */
#include "server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace online_test {

ServerProcess::ServerProcess(std::vector<std::string> options) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> args{TARABEL_SERVER_PATH, "--bind", "127.0.0.1", "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Without closing this end the parent would hold the pipe open itself, and the read below
    // would never end if the child died silently.
    close(out[1]);
    if (pid_ < 0) {
        close(out[0]);
        return;
    }
    // "tarabel515-server listening on ws://127.0.0.1:PORT/rooms"
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    // The last colon precedes the port; atoi stops at the slash, so ":5000/rooms" gives 5000.
    const auto colon = line.rfind(':');
    if (line.find("listening on ws://") != std::string::npos && colon != std::string::npos) {
        port_ = static_cast<uint16_t>(std::atoi(line.c_str() + colon + 1));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string ServerProcess::Url() const {
    return "ws://127.0.0.1:" + std::to_string(port_) + "/rooms";
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps the destructor from signalling a pid already reaped.
    pid_ = -1;
}

}  // namespace online_test
