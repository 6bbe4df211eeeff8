#pragma once
// One measured setup of the cluster load: redis-server on a core, that many nodes each on a
// core of its own, client processes on the other cores holding `roomsPerNode` rooms a node
// (owners on the node, guests asking the next node and redirected), then each change rate.
#include <string>
#include <vector>

#include "load_run.h"

namespace bench {

struct ProbeSetup {
    int nodes = 1;
    int roomsPerNode = 2000;
    int clientsPerNode = 2;  // client processes a node's rooms are spread over
    double warmup = 3, duration = 10;
    int firstCpu = 0;  // Redis here, node i on firstCpu + 1 + i
    int redisPort = 6399;
    std::string serverBinary;
    bool gameClient = false;  // the game's client library in place of the lean client
    LoadOptions load;         // its threads and drivers in each client process
};

struct Figures {
    int nodes = 0, rooms = 0;
    double rate = 0, changesPerSecond = 0;
    double p50Ms = 0, p99Ms = 0;  // over every delivery
    double worstP99Ms = 0;        // of the slowest client process
    double lost = 0;
    double nodeCpuShare = 0;  // of one core, the busiest node
    double redisCpuShare = 0, clientCpuCores = 0;
    // Share of the measured time the most delayed node, and client process, was ready to run
    // but waited for its CPU: what other processes on the machine took from them.
    double nodeWaitShare = 0, clientWaitShare = 0;
    bool Holds() const { return p99Ms < 10 && lost == 0; }
};

// Redis's cost of the setup's room creates and joins.
struct SetupCost {
    double seconds = 0, operations = 0, scriptsPerOperation = 0, scriptUsec = 0, redisCpuUsec = 0;
};

// Runs the setup at each rate; false (with a reason) when a process failed.
bool Probe(const ProbeSetup& setup, const std::vector<double>& rates, SetupCost& cost,
           std::vector<Figures>& out, std::string& error);

}  // namespace bench
