#include "fleet.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "redis_process.h"

namespace bench {

namespace {

// The member's side: builds its rooms, then runs what the parent asks, one line each way.
[[noreturn]] void Serve(const FleetMember& m, LoadOptions options, FILE* in, FILE* out) {
    options.url = m.ownerUrl;
    options.guestUrl = m.guestUrl == m.ownerUrl ? "" : m.guestUrl;
    options.roomPrefix = m.roomPrefix;
    options.rooms = m.rooms;
    LoadRun run(options);
    std::string error;
    if (!run.Setup(error)) {
        std::fprintf(out, "error %s\n", error.c_str());
        std::fflush(out);
        _exit(1);
    }
    std::fprintf(out, "ready\n");
    std::fflush(out);
    char line[256];
    while (std::fgets(line, sizeof line, in)) {
        double rate = 0, warmup = 0, duration = 0;
        if (std::sscanf(line, "run %lf %lf %lf", &rate, &warmup, &duration) != 3) break;
        double cpu0 = run.ClientCpuSeconds();
        RateResult r = run.Run(rate, warmup, duration, [](bool) {});
        std::fprintf(out, "result %llu %llu %llu %f %f %f %f\n",
                     static_cast<unsigned long long>(r.sent),
                     static_cast<unsigned long long>(r.delivered),
                     static_cast<unsigned long long>(r.expected), r.p50Ms, r.p99Ms, r.maxMs,
                     run.ClientCpuSeconds() - cpu0);
        std::fflush(out);
    }
    _exit(0);
}

}  // namespace

Fleet::~Fleet() {
    for (Member& m : members_) {
        if (m.to) std::fclose(m.to);
        if (m.from) std::fclose(m.from);
        if (m.pid > 0) waitpid(m.pid, nullptr, 0);
    }
}

bool Fleet::Start(const std::vector<FleetMember>& members, const LoadOptions& base,
                  int firstReserved, int reserved, std::string& error) {
    for (const FleetMember& m : members) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) {
            error = "pipe failed";
            return false;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(down[1]);
            close(up[0]);
            AvoidCpus(firstReserved, reserved);
            Serve(m, base, fdopen(down[0], "r"), fdopen(up[1], "w"));
        }
        close(down[0]);
        close(up[1]);
        members_.push_back({pid, fdopen(down[1], "w"), fdopen(up[0], "r")});
    }
    for (Member& m : members_) {
        char line[512] = {};
        if (!std::fgets(line, sizeof line, m.from) || std::strncmp(line, "ready", 5) != 0) {
            error = std::string("a client process failed: ") + line;
            return false;
        }
    }
    return true;
}

bool Fleet::Run(double rate, double warmup, double duration, FleetResult& out) {
    out = {};
    for (Member& m : members_) {
        std::fprintf(m.to, "run %f %f %f\n", rate, warmup, duration);
        std::fflush(m.to);
    }
    out.bestP99Ms = 1e9;
    for (Member& m : members_) {
        char line[512] = {};
        unsigned long long sent = 0, delivered = 0, expected = 0;
        double p50 = 0, p99 = 0, max = 0, cpu = 0;
        if (!std::fgets(line, sizeof line, m.from) ||
            std::sscanf(line, "result %llu %llu %llu %lf %lf %lf %lf", &sent, &delivered, &expected,
                        &p50, &p99, &max, &cpu) != 7)
            return false;
        out.sent += sent;
        out.delivered += delivered;
        out.expected += expected;
        out.worstP50Ms = std::max(out.worstP50Ms, p50);
        out.worstP99Ms = std::max(out.worstP99Ms, p99);
        out.bestP99Ms = std::min(out.bestP99Ms, p99);
        out.maxMs = std::max(out.maxMs, max);
        out.clientCpuSeconds += cpu;
    }
    return true;
}

}  // namespace bench
