// bench_cluster: does the room service grow with its nodes? For each node count it starts
// redis-server and that many tarabel515-server nodes sharing it, each pinned to a core of its
// own, fills every node with rooms whose guests ask the next node and are redirected, runs the
// change rates, and reports delivery p99, the nodes' and Redis's CPU, and what Redis spent per
// room create and join. The client processes run on the other cores.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "fleet.h"
#include "redis_process.h"
#include "server_process.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    int nodes = 0;
    double rate = 0;
    double changesPerSecond = 0, p99Ms = 0, nodeCpuShare = 0;  // share of one core, per node
};

// Every client and node is a descriptor: take all the hard limit allows.
void RaiseOpenFileLimit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
        rl.rlim_cur = rl.rlim_max;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Room service cluster load: 1 node against N nodes sharing Redis"};
    std::vector<int> nodeCounts{1, 4};
    std::vector<double> rates{2};
    int roomsPerNode = 2000, firstCpu = 0, redisPort = 6399;
    double warmup = 3, duration = 10;
    bench::LoadOptions load;
    load.networkThreads = 2;
    load.drivers = 2;
    std::string serverBinary = TARABEL_SERVER_PATH;
    app.add_option("--nodes", nodeCounts, "Node counts, one run each")
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--rooms-per-node", roomsPerNode, "Rooms (two clients each) on every node")
        ->capture_default_str();
    app.add_option("--rates", rates, "Changes per room per second")
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--warmup", warmup, "Seconds before measuring each rate")->capture_default_str();
    app.add_option("--duration", duration, "Seconds measured per rate")->capture_default_str();
    app.add_option("--threads", load.networkThreads, "Network threads per client process")
        ->capture_default_str();
    app.add_option("--drivers", load.drivers, "Sending threads per client process")
        ->capture_default_str();
    app.add_option("--first-cpu", firstCpu, "Redis runs here, node i on the CPUs after it")
        ->capture_default_str();
    app.add_option("--redis-port", redisPort, "Loopback port for redis-server")
        ->capture_default_str();
    app.add_option("--server", serverBinary, "Server binary")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    RaiseOpenFileLimit();

    std::vector<Figures> figures;
    std::printf("%6s %7s %9s %10s %9s %9s %9s %10s %10s %10s\n", "nodes", "rooms", "rate/room",
                "changes/s", "p50 ms", "p99 ms", "lost", "node %", "redis %", "client %");
    for (int nodes : nodeCounts) {
        std::string error;
        bench::RedisProcess redis;
        if (!redis.Spawn(redisPort, firstCpu, error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return 1;
        }
        // clang-format off
        std::vector<std::string> args = {
            "--cluster",                 redis.url(),
            // its own clients, and the next node's guests until they are redirected
            "--max-connections",         std::to_string(roomsPerNode * 4 + 100),
            "--max-rooms",               std::to_string(roomsPerNode + 100),
            "--messages-per-second",     "1000",
            "--message-burst",           "1000",
            "--heartbeat",               "30",
            "--idle-timeout",            "3600",
            "--connect-timeout",         "120",
            "--connect-timeout-full",    "120",
            "--max-pending-per-address", "1000000"};
        // clang-format on
        std::vector<std::unique_ptr<bench::ServerProcess>> servers;
        for (int i = 0; i < nodes; ++i) {
            servers.push_back(std::make_unique<bench::ServerProcess>());
            if (!servers.back()->Spawn(serverBinary, args, firstCpu + 1 + i, error)) {
                std::fprintf(stderr, "bench: %s\n", error.c_str());
                return 1;
            }
        }
        std::vector<bench::FleetMember> members;
        for (int i = 0; i < nodes; ++i) {
            members.push_back({servers[i]->url(), servers[(i + 1) % nodes]->url(),
                               "n" + std::to_string(i) + "-", roomsPerNode});
        }
        double redisBefore = redis.CpuSeconds();
        auto scriptsBefore = redis.ScriptCalls();
        auto setupStart = Clock::now();
        bench::Fleet fleet;
        if (!fleet.Start(members, load, firstCpu, 1 + nodes, error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return 1;
        }
        double setupSeconds = std::chrono::duration<double>(Clock::now() - setupStart).count();
        double operations = 2.0 * nodes * roomsPerNode;  // a create and a join a room
        double redisSetup = redis.CpuSeconds() - redisBefore;
        auto scripts = redis.ScriptCalls();
        double calls = scripts.calls - scriptsBefore.calls,
               usec = scripts.usec - scriptsBefore.usec;
        std::printf(
            "# %d node(s): %d rooms set up in %.1f s; per room create or join (%.0f of "
            "them) Redis ran %.1f scripts taking %.1f µs, and spent %.1f µs of CPU in "
            "all\n",
            nodes, nodes * roomsPerNode, setupSeconds, operations, calls / operations,
            usec / operations, 1e6 * redisSetup / operations);

        for (double rate : rates) {
            std::vector<bench::ServerSample> before(nodes), after(nodes);
            double redis0 = 0, redis1 = 0;
            Clock::time_point t0, t1;
            auto start = Clock::now();
            std::thread sampler([&] {
                std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(warmup)));
                t0 = Clock::now();
                redis0 = redis.CpuSeconds();
                for (int i = 0; i < nodes; ++i) before[i] = servers[i]->Sample();
                std::this_thread::sleep_until(
                    start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(warmup + duration)));
                t1 = Clock::now();
                redis1 = redis.CpuSeconds();
                for (int i = 0; i < nodes; ++i) after[i] = servers[i]->Sample();
            });
            bench::FleetResult r;
            bool ok = fleet.Run(rate, warmup, duration, r);
            sampler.join();
            if (!ok) {
                std::fprintf(stderr, "bench: a client process stopped answering\n");
                return 1;
            }
            double wall = std::chrono::duration<double>(t1 - t0).count();
            double nodeCpu = 0;
            for (int i = 0; i < nodes; ++i) nodeCpu += after[i].cpuSeconds - before[i].cpuSeconds;
            double nodeShare = nodeCpu / wall / nodes;
            double changes = rate * roomsPerNode * nodes;
            std::printf(
                "%6d %7d %9.1f %10.0f %9.2f %9.2f %9llu %10.1f %10.1f %10.1f\n", nodes,
                roomsPerNode * nodes, rate, changes, r.worstP50Ms, r.worstP99Ms,
                static_cast<unsigned long long>(r.expected - std::min(r.expected, r.delivered)),
                100 * nodeShare, 100 * (redis1 - redis0) / wall,
                100 * r.clientCpuSeconds / (warmup + duration));
            std::fflush(stdout);
            figures.push_back({nodes, rate, changes, r.worstP99Ms, nodeShare});
        }
    }

    // The scaling: what each node count would carry with its cores fully used, from the CPU a
    // change costs there, against one node at the same rate per room; only runs whose p99
    // stayed under 10 ms count.
    for (const Figures& f : figures) {
        if (f.nodes == 1 || f.p99Ms >= 10) continue;
        for (const Figures& one : figures) {
            if (one.nodes != 1 || one.p99Ms >= 10 || one.rate != f.rate) continue;
            double perCoreOne = one.changesPerSecond / one.nodeCpuShare;
            double perCore = f.changesPerSecond / f.nodes / f.nodeCpuShare;
            std::printf(
                "# %.1f changes/room/s: %d nodes carry %.0f changes/s at p99 %.2f ms, one "
                "node %.0f at %.2f ms; a node's core would carry %.0f changes/s at full "
                "use against %.0f alone: scaling %.2fx\n",
                f.rate, f.nodes, f.changesPerSecond, f.p99Ms, one.changesPerSecond, one.p99Ms,
                perCore, perCoreOne, f.nodes * perCore / perCoreOne);
        }
    }
    return 0;
}
