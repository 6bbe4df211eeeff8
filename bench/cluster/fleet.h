#pragma once
// The clients of a cluster load, a few child processes per node: each holds its share of that
// node's rooms (owners on the node, guests asking the next node and redirected), so the clients
// of every node run beside each other on the cores left. The parent tells every member to run a
// rate at once and gathers what each measured.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "load_run.h"

namespace bench {

struct FleetMember {
    std::string ownerUrl, guestUrl, roomPrefix;
    int rooms = 0;
};

struct FleetResult {
    uint64_t sent = 0, delivered = 0, expected = 0;
    double p50Ms = 0,
           p99Ms = 0;  // over every delivery (the lean client's), else the worst member's
    double worstP99Ms = 0, maxMs = 0;   // over the members
    double clientCpuSeconds = 0;        // all members, over the run
    double worstClientWaitSeconds = 0;  // the longest a member waited for its CPU, over the run
};

class Fleet {
  public:
    ~Fleet();  // tells each member to quit and waits for it
    // Forks the members (kept off the CPUs `firstReserved` to `firstReserved + reserved - 1`,
    // which Redis and the nodes have) and waits for their rooms. `gameClient`: the members use
    // the game's client library (with `base`'s threads) instead of the lean one-thread client.
    bool Start(const std::vector<FleetMember>& members, bool gameClient, const LoadOptions& base,
               int firstReserved, int reserved, std::string& error);
    bool Run(double ratePerRoom, double warmupSeconds, double durationSeconds, FleetResult& out);

  private:
    struct Member {
        pid_t pid = -1;
        FILE* to = nullptr;
        FILE* from = nullptr;
    };
    std::vector<Member> members_;
};

}  // namespace bench
