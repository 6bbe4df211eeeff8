// tarabel515-server: serves rooms until SIGTERM or SIGINT, then tells every client and stops.
#include <sys/resource.h>

#include <cstdio>

#include "config.h"
#include "server.h"

namespace {

// Every connection is a descriptor: take all the process may have.
void RaiseOpenFileLimit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
        rl.rlim_cur = rl.rlim_max;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
}

}  // namespace

int main(int argc, char** argv) {
    roomserver::ServerConfig config;
    if (int code = roomserver::ParseCommandLine(argc, argv, config); code >= 0) return code;
    RaiseOpenFileLimit();
    if (config.services.logPassKey == services::kDefaultLogPassKey)
        std::fprintf(stderr,
                     "tarabel515-server: warning: /log accepts the built-in default pass key; "
                     "set --log-passkey\n");

    roomserver::Server server(config);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "tarabel515-server: %s\n", error.c_str());
        return 1;
    }
    server.StopOnSignals();
    std::printf("tarabel515-server listening on %s\n", server.Url().c_str());
    std::fflush(stdout);
    server.Run();
    std::printf("tarabel515-server stopped\n");
    return 0;
}
