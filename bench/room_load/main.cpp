// bench_room_load: how many rooms one server core carries. Starts tarabel515-server (or uses
// --url), fills N rooms of two clients, measures the server's memory per idle connection, then
// runs each change rate in turn and reports delivery latency and the server's CPU.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <thread>

#include "load_run.h"
#include "server_process.h"

namespace {

// Two descriptors per room on each side, and some to spare; root may raise the hard limit too.
// Returns the limit in force afterwards.
rlim_t RaiseOpenFileLimit(rlim_t wanted) {
    rlimit rl{};
    getrlimit(RLIMIT_NOFILE, &rl);
    // A limit that already suffices is left alone and returned as it stands, so the result can be
    // larger than wanted.
    if (rl.rlim_cur >= wanted) return rl.rlim_cur;
    // The hard limit is kept or raised, never lowered: with a soft limit of 1024, a hard one of
    // 4096 and 6096 wanted, both are asked to become 6096, and a refusal leaves the process with
    // 4096.
    rlimit more{wanted, std::max(wanted, rl.rlim_max)};
    if (setrlimit(RLIMIT_NOFILE, &more) == 0) return wanted;
    rl.rlim_cur = rl.rlim_max;  // without the right to raise the hard limit, take all of it
    setrlimit(RLIMIT_NOFILE, &rl);
    return rl.rlim_cur;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Room service load: N rooms of two clients exchanging property changes"};
    bench::LoadOptions load;
    std::vector<double> rates{2};
    double warmup = 3, duration = 10;
    std::string url, serverBinary = TARABEL_SERVER_PATH;
    int pinCpu = -1;
    bool dropAll = false;
    int heldRooms = 0, heldNotices = 255;
    app.add_option("--rooms", load.rooms, "Rooms (two clients each)")->capture_default_str();
    app.add_option("--rates", rates, "Changes per room per second, one run each")
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--warmup", warmup, "Seconds before measuring each rate")->capture_default_str();
    app.add_option("--duration", duration, "Seconds measured per rate")->capture_default_str();
    app.add_option("--threads", load.networkThreads, "Client network threads")
        ->capture_default_str();
    app.add_option("--drivers", load.drivers, "Threads that send and poll")->capture_default_str();
    // With a URL given nothing is spawned, so --server and --pin-server have no effect and that
    // server's own limits apply to the load.
    app.add_option("--url", url, "Use this running server instead of starting one");
    app.add_option("--server", serverBinary, "Server binary to start")->capture_default_str();
    app.add_option("--pin-server", pinCpu, "Pin the started server to this CPU");
    app.add_flag("--drop-all", dropAll,
                 "After the rates, cut every guest's connection at once and time the rejoins");
    app.add_option("--held", heldRooms,
                   "After the rates, hold this many guests' seats while their owners send "
                   "--held-notices changes each, and measure the memory per held seat")
        ->capture_default_str();
    app.add_option("--held-notices", heldNotices,
                   "Changes each owner sends while its guest is away (255 and the guest's own "
                   "\"inactive\" fill the 256 notices a room keeps)")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // 1000 rooms ask for 6096 descriptors, while the check below settles for 2064, so a host that
    // refuses the full margin can still run.
    rlim_t fds = static_cast<rlim_t>(load.rooms) * 2 + 4096;
    rlim_t got = RaiseOpenFileLimit(fds);  // the started server inherits it
    if (got < static_cast<rlim_t>(load.rooms) * 2 + 64) {
        // The same rule turned round: a limit of 1024 leaves (1024 - 64) / 2 = 480 rooms.
        std::fprintf(
            stderr, "bench: the open-file limit is %llu, which allows at most %llu rooms here\n",
            static_cast<unsigned long long>(got), static_cast<unsigned long long>((got - 64) / 2));
        return 1;
    }

    // Declared before the LoadRun and so destroyed after it: the clients' side is torn down while
    // a spawned server still runs, on the early returns too.
    bench::ServerProcess server;
    if (url.empty()) {
        // The server's caps must sit above the load, or refusals would be measured instead of
        // delivery: 1000 rooms give 2100 connections and 1100 rooms.
        std::string error;
        // Every bench client comes from 127.0.0.1 and connects in batches of hundreds.
        // clang-format off
        std::vector<std::string> args = {
            "--max-connections",         std::to_string(load.rooms * 2 + 100),
            "--max-rooms",               std::to_string(load.rooms + 100),
            "--messages-per-second",     "1000",
            "--message-burst",           "1000",
            "--idle-timeout",            "3600",
            "--connect-timeout",         "120",
            "--connect-timeout-full",    "120",
            "--max-pending-per-address", "1000000"};
        // clang-format on
        if (!server.Spawn(serverBinary, args, pinCpu, error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return 1;
        }
    } else {
        server.Attach(url);
    }
    load.url = server.url();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bench::ServerSample empty = server.Sample();
    // A failed sample is all zeros, which as a baseline would charge the whole process to the
    // connections.
    if (!empty.ok) {
        std::fprintf(stderr, "bench: cannot read %s metrics\n", load.url.c_str());
        return 1;
    }

    bench::LoadRun run(load);
    std::string error;
    auto setupStart = std::chrono::steady_clock::now();
    if (!run.Setup(error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return 1;
    }
    double setupSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    bench::ServerSample idle = server.Sample();
    // Bytes above the baseline, shared out over the connections the server itself reports: growth
    // from 10 MB to 30 MB with 2000 connections is 10000 bytes each, printed as 9.8 KB.
    double perConnection = (idle.residentBytes - empty.residentBytes) / (idle.connections);
    std::printf("rooms %d, connections %.0f (set up in %.1f s)\n", load.rooms, idle.connections,
                setupSeconds);
    std::printf(
        "server memory: %.1f MB empty, %.1f MB idle with all rooms: %.1f KB per idle "
        "connection\n",
        empty.residentBytes / 1e6, idle.residentBytes / 1e6, perConnection / 1024);
    std::printf("%10s %12s %10s %9s %9s %9s %9s %11s %10s %10s %10s %9s %9s\n", "rate/room",
                "changes/s", "delivered", "p50 ms", "p90 ms", "p99 ms", "max ms", "both p99",
                "server %", "client %", "lost", "us/chg", "KB/conn");
    for (double rate : rates) {
        // CPU is taken over the measured seconds only.
        bench::ServerSample before, after;
        double clientBefore = 0, clientAfter = 0;
        std::chrono::steady_clock::time_point t0, t1;
        // The callback reads the server, the client CPU and the clock in the same order at both
        // edges, so the time the HTTP sample takes shifts both ends alike and largely cancels out
        // of the differences.
        bench::RateResult r = run.Run(rate, warmup, duration, [&](bool starting) {
            (starting ? before : after) = server.Sample();
            (starting ? clientBefore : clientAfter) = run.ClientCpuSeconds();
            (starting ? t0 : t1) = std::chrono::steady_clock::now();
        });
        double wall = std::chrono::duration<double>(t1 - t0).count();
        // 100 stands for one core fully busy, so several server threads can pass it. 5 CPU seconds
        // over a 10 second wall are 50 %; at 2000 changes per second the same 5 seconds come to
        // 250 us per change.
        double serverCpu = 100 * (after.cpuSeconds - before.cpuSeconds) / wall;
        double clientCpu = 100 * (clientAfter - clientBefore) / wall;
        // The server's processor per change, and its memory per connection while busy (the
        // notices kept for rejoins included).
        double usPerChange =
            1e6 * (after.cpuSeconds - before.cpuSeconds) / (r.changesPerSecond * wall);
        // Measured from the empty server, not the idle one, so it contains the idle cost and can
        // be set beside the KB per idle connection above.
        double busyKb = (after.residentBytes - empty.residentBytes) / after.connections / 1024;
        // Lost stops at zero when more arrived than expected: of 1000 expected, 990 delivered give
        // 10 and 1003 delivered give 0.
        std::printf(
            "%10.1f %12.0f %10llu %9.2f %9.2f %9.2f %9.2f %11.2f %10.1f %10.1f %10llu %9.1f "
            "%9.1f\n",
            r.ratePerRoom, r.changesPerSecond, static_cast<unsigned long long>(r.delivered),
            r.p50Ms, r.p90Ms, r.p99Ms, r.maxMs, r.bothP99Ms, serverCpu, clientCpu,
            static_cast<unsigned long long>(r.expected - std::min(r.expected, r.delivered)),
            usPerChange, busyKb);
        std::fflush(stdout);
    }
    if (heldRooms > 0) {
        // Memory once every held seat's room kept all it could: what a hold costs the server.
        bench::ServerSample before = server.Sample(), full;
        // The first callback goes by the server's own count of held seats; a failed sample reads
        // as 0 seats and so counts as not there yet. The second stores the reading that the
        // figures below compare with before.
        bench::HoldResult r = run.HoldGuests(
            heldRooms, heldNotices, 60, [&] { return server.Sample().heldSeats >= heldRooms; },
            [&] { full = server.Sample(); });
        double n = std::max(1, r.held);
        std::printf(
            "held seats: %d, %d notices each: %.1f KB of memory per held seat (%.1f KB of kept "
            "notices counted); %d back in %.2f s, %d lost, %llu notices missing, %llu doubled\n",
            r.held, heldNotices, (full.residentBytes - before.residentBytes) / n / 1024,
            (full.keptBytes - before.keptBytes) / n / 1024, r.back, r.allBackSeconds, r.lost,
            static_cast<unsigned long long>(r.missing), static_cast<unsigned long long>(r.extra));
        std::fflush(stdout);
    }
    if (dropAll) {
        // The two samples bracket the whole call, so the CPU figure covers handling the cuts as
        // well as serving the rejoins.
        bench::ServerSample before = server.Sample();
        bench::DropResult r = run.DropGuests(30);
        bench::ServerSample after = server.Sample();
        std::printf(
            "drop all: %d guests cut, %d back, %d lost; all back in %.2f s; per guest p50 %.0f "
            "ms, p99 %.0f ms, max %.0f ms; server CPU %.2f s\n",
            r.dropped, r.back, r.lost, r.allBackSeconds, r.p50Ms, r.p99Ms, r.maxMs,
            after.cpuSeconds - before.cpuSeconds);
    }
    // Losses show in the printed figures, not in the exit status; 1 comes from the setup failures
    // above.
    return 0;
}
