#pragma once
// A lean load client for the cluster bench: every connection of a process on one thread (Beast
// WebSockets on one io_context), its few messages written and read as plain text. The game's
// own client library hands each notice between threads and so spends about twice the server's
// processor per change, too much to load four nodes from the rest of one machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct LeanOptions {
    std::string url;       // where owners make their rooms
    std::string guestUrl;  // where guests ask for them (and are redirected); empty: `url`
    std::string roomPrefix = "lean-";
    int rooms = 1000;
    int connectBatch = 500;  // connections being opened at once
};

struct LeanResult {
    uint64_t sent = 0, delivered = 0;
    std::vector<uint32_t> latenciesUs;  // every delivery of a measured change, the echo included
};

class LeanLoad {
  public:
    explicit LeanLoad(LeanOptions options);
    ~LeanLoad();
    // Connects every client and fills every room. False (with a reason) on failure or time-out.
    bool Setup(std::string& error);
    // Changes at `ratePerRoom`, the two players of a room taking turns, for warmup + duration
    // seconds; measures the changes sent in the last `duration`.
    LeanResult Run(double ratePerRoom, double warmupSeconds, double durationSeconds);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
