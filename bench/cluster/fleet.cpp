/*
 * Forks client processes and drives each over two pipes with a small line protocol. A member that
 * has built its rooms writes `ready`, or `error` if it could not, then answers each `run` line
 * with a `result` line followed by raw samples. Start must succeed before Run, which writes to the
 * pipes kept in members_; Run may be repeated for further rates on the same rooms. Both ends of
 * the protocol live here, so Reply's format and the sscanf in Fleet::Run must change together.
 */
#include "fleet.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "lean_load.h"
#include "redis_process.h"

namespace bench {

namespace {

double CpuSeconds() {
    rusage u{};
    // RUSAGE_SELF covers every thread of the process, not just the calling one.
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Takes the sample at the rank rounded down and turns µs into ms: for 1000 samples and p = 0.99,
// 0.99 * 999 = 989.01 gives index 989. nth_element puts only that element in place and leaves the
// caller's vector reordered.
double Percentile(std::vector<uint32_t>& v, double p) {
    if (v.empty()) return 0;
    auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k] / 1000.0;
}

// What a member reports of one rate: a line, then its latencies (µs) as raw numbers.
void Reply(FILE* out, uint64_t sent, uint64_t delivered, double p50, double p99, double max,
           double cpu, double wait, const std::vector<uint32_t>& latencies) {
    std::fprintf(out, "result %llu %llu %llu %f %f %f %f %f %zu\n",
                 static_cast<unsigned long long>(sent), static_cast<unsigned long long>(delivered),
                 static_cast<unsigned long long>(2 * sent), p50, p99, max, cpu, wait,
                 latencies.size());
    std::fwrite(latencies.data(), sizeof(uint32_t), latencies.size(), out);
    std::fflush(out);
}

// The member's side: builds its rooms, then runs what the parent asks, one line each way.
[[noreturn]] void Serve(const FleetMember& m, bool gameClient, LoadOptions options, FILE* in,
                        FILE* out) {
    std::unique_ptr<LoadRun> game;
    std::unique_ptr<LeanLoad> lean;
    std::string error;
    bool ready = false;
    if (gameClient) {
        options.url = m.ownerUrl;
        options.guestUrl = m.guestUrl == m.ownerUrl ? "" : m.guestUrl;
        options.roomPrefix = m.roomPrefix;
        options.rooms = m.rooms;
        game = std::make_unique<LoadRun>(options);
        ready = game->Setup(error);
    } else {
        lean =
            std::make_unique<LeanLoad>(LeanOptions{m.ownerUrl, m.guestUrl, m.roomPrefix, m.rooms});
        ready = lean->Setup(error);
    }
    if (!ready) {
        std::fprintf(out, "error %s\n", error.c_str());
        std::fflush(out);
        // _exit leaves the stdio buffers copied from the parent by fork unflushed; exit would
        // print their contents a second time.
        _exit(1);
    }
    std::fprintf(out, "ready\n");
    std::fflush(out);
    char line[256];
    while (std::fgets(line, sizeof line, in)) {
        double rate = 0, warmup = 0, duration = 0;
        if (std::sscanf(line, "run %lf %lf %lf", &rate, &warmup, &duration) != 3) break;
        // Read before and after the run, so the reply carries this run's share alone, warm-up
        // included.
        double cpu0 = CpuSeconds(), wait0 = RunQueueWaitSeconds(getpid());
        if (game) {
            RateResult r = game->Run(rate, warmup, duration, [](bool) {});
            Reply(out, r.sent, r.delivered, r.p50Ms, r.p99Ms, r.maxMs, CpuSeconds() - cpu0,
                  RunQueueWaitSeconds(getpid()) - wait0, {});
        } else {
            LeanResult r = lean->Run(rate, warmup, duration);
            double max = r.latenciesUs.empty()
                             ? 0
                             : *std::max_element(r.latenciesUs.begin(), r.latenciesUs.end()) / 1e3;
            std::vector<uint32_t> sorted = r.latenciesUs;
            double p50 = Percentile(sorted, 0.5), p99 = Percentile(sorted, 0.99);
            Reply(out, r.sent, r.delivered, p50, p99, max, CpuSeconds() - cpu0,
                  RunQueueWaitSeconds(getpid()) - wait0, r.latenciesUs);
        }
    }
    _exit(0);
}

}  // namespace

Fleet::~Fleet() {
    for (Member& m : members_) {
        // Closing `to` ends the member's fgets loop, so it must come before waitpid, which would
        // otherwise block on a member still waiting for a command.
        if (m.to) std::fclose(m.to);
        if (m.from) std::fclose(m.from);
        if (m.pid > 0) waitpid(m.pid, nullptr, 0);
    }
}

bool Fleet::Start(const std::vector<FleetMember>& members, bool gameClient, const LoadOptions& base,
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
            // The earlier members' pipes: held open here, they would never see their end.
            for (Member& earlier : members_) {
                std::fclose(earlier.to);
                std::fclose(earlier.from);
            }
            AvoidCpus(firstReserved, reserved);
            // Serve never returns, so the child cannot fall through into the parent's loop and
            // fork members of its own.
            Serve(m, gameClient, base, fdopen(down[0], "r"), fdopen(up[1], "w"));
        }
        // With the parent's copy of up[1] closed, a member that dies gives end of file on `from`,
        // and fgets returns instead of blocking.
        close(down[0]);
        close(up[1]);
        members_.push_back({pid, fdopen(down[1], "w"), fdopen(up[0], "r")});
    }
    // Waiting starts only after all the forks, so the members build their rooms at the same time.
    // If a member ended without writing, `line` is empty in the error.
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
    // Every command goes out before any reply is read; reading inside this loop would run the
    // members one after another.
    for (Member& m : members_) {
        std::fprintf(m.to, "run %f %f %f\n", rate, warmup, duration);
        std::fflush(m.to);
    }
    std::vector<uint32_t> all;
    for (Member& m : members_) {
        char line[512] = {};
        unsigned long long sent = 0, delivered = 0, expected = 0;
        double p50 = 0, p99 = 0, max = 0, cpu = 0, wait = 0;
        std::size_t samples = 0;
        if (!std::fgets(line, sizeof line, m.from) ||
            std::sscanf(line, "result %llu %llu %llu %lf %lf %lf %lf %lf %zu", &sent, &delivered,
                        &expected, &p50, &p99, &max, &cpu, &wait, &samples) != 9)
            return false;
        std::size_t at = all.size();
        all.resize(at + samples);
        // The samples follow the newline directly, so exactly `samples` values must be taken, or
        // the next result line would be read from the middle of them.
        if (std::fread(all.data() + at, sizeof(uint32_t), samples, m.from) != samples) return false;
        out.sent += sent;
        out.delivered += delivered;
        out.expected += expected;
        out.p50Ms = std::max(out.p50Ms, p50);
        out.worstP99Ms = std::max(out.worstP99Ms, p99);
        out.maxMs = std::max(out.maxMs, max);
        out.clientCpuSeconds += cpu;
        out.worstClientWaitSeconds = std::max(out.worstClientWaitSeconds, wait);
    }
    out.p99Ms = out.worstP99Ms;
    // Members' percentiles cannot be combined into one, so pooled samples replace the worst
    // member's values. The game client sends no samples and keeps the worst values.
    if (!all.empty()) {
        out.p50Ms = Percentile(all, 0.5);
        out.p99Ms = Percentile(all, 0.99);
    }
    return true;
}

}  // namespace bench
