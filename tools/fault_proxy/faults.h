#pragma once
// What the fault proxy does to each connection: latency with jitter on every chunk, stalls
// that hold both directions for a while, and cuts at random moments, also in the middle of a
// chunk (and so of a WebSocket frame). Each connection draws its faults from its own random
// source, seeded from the run's seed and the connection's number, so a run can be replayed.
#include <chrono>
#include <cstdint>

namespace faultproxy {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

struct Faults {
    Ms latencyMin{20}, latencyMax{300};  // each chunk, each way; order is kept
    double stallEvery = 0;               // mean seconds between stalls (0: none)
    Ms stallMin{2000}, stallMax{5000};
    double cutEvery = 0;  // mean seconds between a connection's start and its cut (0: none)
    uint64_t seed = 1;
};

}  // namespace faultproxy
