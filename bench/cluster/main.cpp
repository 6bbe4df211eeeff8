// bench_cluster: does the room service grow with its nodes? For each node count it starts
// redis-server and that many tarabel515-server nodes sharing it, each pinned to a core of its
// own, fills every node with rooms whose guests ask the next node and are redirected, runs the
// change rates, and reports delivery p99, the nodes', Redis's and the clients' CPU, and what
// Redis spent per room create and join. The client processes run on the other cores. With
// --search it finds, by measurement, the most rooms each node count holds at p99 < 10 ms, and
// the ratio of four nodes' rooms to one's.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>

#include "probe.h"

namespace {

// Every client and node is a descriptor: as many as the system allows (root may raise the
// hard limit too); the nodes and client processes inherit it. Returns the limit in force.
rlim_t RaiseOpenFileLimit() {
    rlimit rl{};
    getrlimit(RLIMIT_NOFILE, &rl);
    rlimit more{1 << 20, std::max<rlim_t>(1 << 20, rl.rlim_max)};
    if (setrlimit(RLIMIT_NOFILE, &more) == 0) return more.rlim_cur;
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
    getrlimit(RLIMIT_NOFILE, &rl);
    return rl.rlim_cur;
}

void PrintHeader() {
    std::printf("%6s %7s %5s %9s %7s %7s %8s %6s %7s %10s %7s %8s %8s %7s\n", "nodes", "rooms",
                "rate", "changes/s", "p50 ms", "p99 ms", "worst ms", "lost", "node %", "node µs/ch",
                "wait %", "redis %", "clients", "wait %");
}

// The first "wait %" is the most delayed node's, the second the most delayed client process's.
void Print(const bench::Figures& f) {
    double perNode = f.changesPerSecond / f.nodes;
    std::printf(
        "%6d %7d %5.1f %9.0f %7.2f %7.2f %8.2f %6.0f %7.1f %10.1f %7.2f %8.1f %7.1fc %7.2f%s\n",
        f.nodes, f.rooms, f.rate, f.changesPerSecond, f.p50Ms, f.p99Ms, f.worstP99Ms, f.lost,
        100 * f.nodeCpuShare, 1e6 * f.nodeCpuShare / perNode, 100 * f.nodeWaitShare,
        100 * f.redisCpuShare, f.clientCpuCores, 100 * f.clientWaitShare,
        f.Holds() ? "" : "  (over)");
    std::fflush(stdout);
}

void PrintCost(const bench::ProbeSetup& s, const bench::SetupCost& c) {
    std::printf(
        "# %d node(s): %d rooms set up in %.1f s; per room create or join (%.0f of them) Redis "
        "ran %.1f scripts taking %.1f µs, and spent %.1f µs of CPU in all\n",
        s.nodes, s.nodes * s.roomsPerNode, c.seconds, c.operations, c.scriptsPerOperation,
        c.scriptUsec, c.redisCpuUsec);
}

// One setup at one rate; a setup that fails (rooms not filled in time) does not hold.
bool Holds(bench::ProbeSetup s, double rate, bench::Figures& f) {
    bench::SetupCost cost;
    std::vector<bench::Figures> out;
    std::string error;
    if (!bench::Probe(s, {rate}, cost, out, error)) {
        std::printf("# %d node(s), %d rooms a node: %s\n", s.nodes, s.roomsPerNode, error.c_str());
        return false;
    }
    PrintCost(s, cost);
    Print(out[0]);
    f = out[0];
    return f.Holds();
}

// The most rooms a node (of `s.nodes`) holds at p99 < 10 ms: grows by half from `from` until a
// setup is over, then halves the gap until it is within `precision` of the best.
bench::Figures Search(bench::ProbeSetup s, double rate, int from, int cap, double precision,
                      int maxProbes) {
    int good = 0, bad = 0;
    bench::Figures best;
    auto round = [](double n) { return std::max(100, static_cast<int>(n / 100 + 0.5) * 100); };
    int n = round(from);
    for (int probe = 0; probe < maxProbes; ++probe) {
        s.roomsPerNode = n;
        bench::Figures f;
        if (Holds(s, rate, f)) {
            good = n;
            best = f;
        } else {
            bad = n;
        }
        if (bad == 0) {
            if (good >= cap) break;
            n = std::min(cap, round(n * 1.5));
        } else if (good == 0) {
            if (bad <= 100) break;
            n = round(bad / 2.0);
        } else {
            if (bad - good <= std::max(100.0, precision * good)) break;
            n = round((good + bad) / 2.0);
            if (n == good || n == bad) break;
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Room service cluster load: 1 node against N nodes sharing Redis"};
    std::vector<int> nodeCounts{1, 4};
    std::vector<double> rates{2};
    bench::ProbeSetup setup;
    setup.serverBinary = TARABEL_SERVER_PATH;
    setup.load.networkThreads = 1;
    setup.load.drivers = 1;
    bool search = false;
    int searchFrom = 4000, cap = 13000, maxProbes = 8;
    double precision = 0.05;
    app.add_option("--nodes", nodeCounts, "Node counts, one run each")
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--rooms-per-node", setup.roomsPerNode, "Rooms (two clients each) a node")
        ->capture_default_str();
    app.add_option("--rates", rates, "Changes per room per second (a search takes the first)")
        ->delimiter(',')
        ->capture_default_str();
    app.add_flag("--search", search, "Find the most rooms each node count holds at p99 < 10 ms");
    app.add_option("--search-from", searchFrom, "Rooms a node the search starts at")
        ->capture_default_str();
    // Past about 14,000 rooms a node its 28,000 clients run out of loopback's ephemeral ports.
    app.add_option("--search-cap", cap, "Most rooms a node the search tries")
        ->capture_default_str();
    app.add_option("--precision", precision, "The search stops within this share of its best")
        ->capture_default_str();
    app.add_option("--max-probes", maxProbes, "Setups measured per node count at most")
        ->capture_default_str();
    app.add_option("--warmup", setup.warmup, "Seconds before measuring each rate")
        ->capture_default_str();
    app.add_option("--duration", setup.duration, "Seconds measured per rate")
        ->capture_default_str();
    app.add_option("--clients-per-node", setup.clientsPerNode,
                   "Client processes a node's rooms are spread over")
        ->capture_default_str();
    app.add_flag("--game-client", setup.gameClient,
                 "Load with the game's client library instead of the lean one-thread client");
    app.add_option("--threads", setup.load.networkThreads,
                   "With --game-client: network threads per client process")
        ->capture_default_str();
    app.add_option("--drivers", setup.load.drivers,
                   "With --game-client: sending threads per client process")
        ->capture_default_str();
    app.add_option("--first-cpu", setup.firstCpu, "Redis runs here, node i on the CPUs after it")
        ->capture_default_str();
    app.add_option("--redis-port", setup.redisPort, "Loopback port for redis-server")
        ->capture_default_str();
    app.add_option("--server", setup.serverBinary, "Server binary")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    // A node holds two descriptors a room of its own, and keeps a few hundred in reserve.
    int fdCap = static_cast<int>((RaiseOpenFileLimit() - 600) / 2);
    if (fdCap < cap) {
        std::printf("# the open-file limit allows at most %d rooms a node\n", fdCap);
        cap = fdCap;
    }
    PrintHeader();

    if (!search) {
        for (int nodes : nodeCounts) {
            setup.nodes = nodes;
            bench::SetupCost cost;
            std::vector<bench::Figures> out;
            std::string error;
            if (!bench::Probe(setup, rates, cost, out, error)) {
                std::fprintf(stderr, "bench: %s\n", error.c_str());
                return 1;
            }
            PrintCost(setup, cost);
            for (const bench::Figures& f : out) Print(f);
        }
        return 0;
    }

    std::vector<bench::Figures> best;
    for (int nodes : nodeCounts) {
        setup.nodes = nodes;
        // More nodes start where one node ended: a node should hold as much as before.
        int from = best.empty() || best[0].rooms == 0 ? searchFrom : best[0].rooms / best[0].nodes;
        best.push_back(Search(setup, rates[0], from, cap, precision, maxProbes));
        const bench::Figures& b = best.back();
        std::printf("# %d node(s) hold %d rooms (%.0f changes/s) at p99 %.2f ms\n", nodes, b.rooms,
                    b.changesPerSecond, b.p99Ms);
    }
    for (std::size_t i = 1; i < best.size(); ++i) {
        if (best[0].rooms == 0) break;
        std::printf("# scaling: %d nodes hold %.2fx the rooms of %d\n", best[i].nodes,
                    static_cast<double>(best[i].rooms) / best[0].rooms, best[0].nodes);
    }
    return 0;
}
