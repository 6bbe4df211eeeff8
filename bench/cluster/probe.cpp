/*
 * Measures one cluster setup: starts Redis, then the nodes, fills the rooms through a Fleet, then
 * runs each rate on those same rooms and appends one Figures per rate to `out`. The cost of
 * filling comes from Redis counters read before and after Fleet::Start. During a rate, Fleet::Run
 * blocks the caller while a second thread samples the servers at both ends of the measured window.
 * On failure Probe returns false, and `out` keeps the rates already finished.
 */
#include "probe.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "fleet.h"
#include "redis_process.h"
#include "server_process.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// The limits grow with the rooms: 4000 rooms give 16,100 connections and 4100 rooms. Two clients a
// room plus one visiting guest a room take 12,000 of those connections.
std::vector<std::string> NodeArguments(const std::string& redisUrl, int roomsPerNode) {
    // clang-format off
    return {
        "--cluster",                 redisUrl,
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
}

// A node's rooms over its client processes, each with rooms of its own prefix.
std::vector<FleetMember> Members(const ProbeSetup& s,
                                 const std::vector<std::unique_ptr<ServerProcess>>& servers) {
    std::vector<FleetMember> members;
    for (int i = 0; i < s.nodes; ++i) {
        for (int k = 0; k < s.clientsPerNode; ++k) {
            // Differences of running totals rounded down, so the shares add up to roomsPerNode: 10
            // rooms over 4 processes give 2, 3, 2 and 3.
            int rooms =
                s.roomsPerNode * (k + 1) / s.clientsPerNode - s.roomsPerNode * k / s.clientsPerNode;
            // With one node, (i + 1) % 1 is 0 and guests ask the owner's own node. Prefixes such
            // as `n0c1-` keep room names distinct between members.
            members.push_back({servers[i]->url(), servers[(i + 1) % s.nodes]->url(),
                               "n" + std::to_string(i) + "c" + std::to_string(k) + "-", rooms});
        }
    }
    return members;
}

}  // namespace

bool Probe(const ProbeSetup& s, const std::vector<double>& rates, SetupCost& cost,
           std::vector<Figures>& out, std::string& error) {
    // Declared before `servers` and `fleet`, so on return the fleet is destroyed first, then the
    // servers, then Redis.
    RedisProcess redis;
    if (!redis.Spawn(s.redisPort, s.firstCpu, error)) return false;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < s.nodes; ++i) {
        servers.push_back(std::make_unique<ServerProcess>());
        if (!servers.back()->Spawn(s.serverBinary, NodeArguments(redis.url(), s.roomsPerNode),
                                   s.firstCpu + 1 + i, error))
            return false;
    }
    double redisBefore = redis.CpuSeconds();
    auto scriptsBefore = redis.ScriptCalls();
    auto setupStart = Clock::now();
    Fleet fleet;
    // Redis has firstCpu and the nodes the CPUs after it, hence 1 + nodes reserved: with firstCpu
    // 0 and 4 nodes, CPUs 0 to 4.
    if (!fleet.Start(Members(s, servers), s.gameClient, s.load, s.firstCpu, 1 + s.nodes, error))
        return false;
    cost.seconds = std::chrono::duration<double>(Clock::now() - setupStart).count();
    cost.operations = 2.0 * s.nodes * s.roomsPerNode;  // a create and a join a room
    auto scripts = redis.ScriptCalls();
    cost.scriptsPerOperation = (scripts.calls - scriptsBefore.calls) / cost.operations;
    cost.scriptUsec = (scripts.usec - scriptsBefore.usec) / cost.operations;
    cost.redisCpuUsec = 1e6 * (redis.CpuSeconds() - redisBefore) / cost.operations;

    for (double rate : rates) {
        std::vector<ServerSample> before(s.nodes), after(s.nodes);
        std::vector<pid_t> nodePids = ChildrenNamed("tarabel515-server");
        std::vector<double> wait0(nodePids.size()), wait1(nodePids.size());
        double redis0 = 0, redis1 = 0;
        Clock::time_point t0, t1;
        auto start = Clock::now();
        // The nodes' and Redis's CPU over the measured seconds only.
        std::thread sampler([&] {
            // The times and samples are shared with the caller without a lock, since they are read
            // only after the join.
            std::this_thread::sleep_until(start + Seconds(s.warmup));
            t0 = Clock::now();
            redis0 = redis.CpuSeconds();
            for (int i = 0; i < s.nodes; ++i) before[i] = servers[i]->Sample();
            for (std::size_t i = 0; i < nodePids.size(); ++i)
                wait0[i] = RunQueueWaitSeconds(nodePids[i]);
            std::this_thread::sleep_until(start + Seconds(s.warmup + s.duration));
            t1 = Clock::now();
            redis1 = redis.CpuSeconds();
            for (int i = 0; i < s.nodes; ++i) after[i] = servers[i]->Sample();
            for (std::size_t i = 0; i < nodePids.size(); ++i)
                wait1[i] = RunQueueWaitSeconds(nodePids[i]);
        });
        FleetResult r;
        bool ok = fleet.Run(rate, s.warmup, s.duration, r);
        // Joined before `ok` is checked: destroying a thread that is still joinable would
        // terminate the program.
        sampler.join();
        if (!ok) {
            error = "a client process stopped answering";
            return false;
        }
        // The real time between the two samples, as either wake-up may come late.
        double wall = std::chrono::duration<double>(t1 - t0).count();
        Figures f;
        f.nodes = s.nodes;
        f.rooms = s.nodes * s.roomsPerNode;
        f.rate = rate;
        f.changesPerSecond = rate * f.rooms;
        f.p50Ms = r.p50Ms;
        f.p99Ms = r.p99Ms;
        f.worstP99Ms = r.worstP99Ms;
        // Both counts are unsigned, so min keeps an excess of deliveries from wrapping: 100
        // expected and 103 delivered give 0.
        f.lost = static_cast<double>(r.expected - std::min(r.expected, r.delivered));
        for (int i = 0; i < s.nodes; ++i) {
            f.nodeCpuShare =
                std::max(f.nodeCpuShare, (after[i].cpuSeconds - before[i].cpuSeconds) / wall);
        }
        f.redisCpuShare = (redis1 - redis0) / wall;
        for (std::size_t i = 0; i < nodePids.size(); ++i)
            f.nodeWaitShare = std::max(f.nodeWaitShare, (wait1[i] - wait0[i]) / wall);
        // Members count from the start of the warm-up, unlike the sampler, hence the longer
        // divisor.
        f.clientWaitShare = r.worstClientWaitSeconds / (s.warmup + s.duration);
        f.clientCpuCores = r.clientCpuSeconds / (s.warmup + s.duration);
        out.push_back(f);
    }
    return true;
}

}  // namespace bench
