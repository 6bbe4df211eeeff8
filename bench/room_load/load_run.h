#pragma once
// The load itself: 2N room clients on a few shared network threads, paired into N rooms, then
// property changes at a fixed rate per room. Latency runs from the sender's SetRoomProperties
// call to each receiver's listener call (the sender's own echo included), as the game sees it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct LoadOptions {
    std::string url;
    int rooms = 1000;
    int networkThreads = 4;
    int drivers = 4;         // threads that send and poll, each for its share of the rooms
    int connectBatch = 500;  // connections being opened at once
    // A cluster: guests ask this node for their rooms, which the owners made on `url`, and
    // follow the redirect. Empty: everyone connects to `url`.
    std::string guestUrl;
    std::string roomPrefix = "load-";  // rooms are roomPrefix + number
};

struct RateResult {
    double ratePerRoom = 0;  // changes per room per second
    double changesPerSecond = 0;
    uint64_t sent = 0, delivered = 0, expected = 0;
    double p50Ms = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;  // per delivery
    double bothP99Ms = 0;                               // per change: until both players had it
};

// Every guest's connection cut at once: how long until each had its seat back.
struct DropResult {
    int dropped = 0, back = 0, lost = 0;  // lost: told it could not come back
    double allBackSeconds = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;  // per guest, from the cut to OnReconnected
};

// Guests away while their owners play on: each held seat's room keeps every notice it missed.
struct HoldResult {
    int held = 0, back = 0, lost = 0;
    uint64_t missing = 0, extra = 0;  // notices a guest that came back lacked, or got twice
    double allBackSeconds = 0;
};

class LoadRun {
  public:
    explicit LoadRun(LoadOptions options);
    ~LoadRun();

    // Connects every client and fills every room. False (with a reason) on time-out.
    bool Setup(std::string& error);
    // Sends at `ratePerRoom` for warmup + duration seconds; measures the last `duration`.
    // `onMeasure(true)` runs when measuring starts, `onMeasure(false)` when it ends.
    RateResult Run(double ratePerRoom, double warmupSeconds, double durationSeconds,
                   const std::function<void(bool)>& onMeasure);
    // Cuts every guest's socket at once and waits (at most `limitSeconds`) for all to rejoin.
    DropResult DropGuests(double limitSeconds);
    // The guests of the first `rooms` rooms lose their connection and stay away; `ready()` says
    // when the server holds every seat. Then each owner sends `notices` changes and, once it
    // heard them all, `full()` runs (the bench takes the server's memory there). Then the
    // guests come back (at most `limitSeconds`), each owed exactly those notices.
    HoldResult HoldGuests(int rooms, int notices, double limitSeconds,
                          const std::function<bool()>& ready, const std::function<void()>& full);
    double ClientCpuSeconds() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
