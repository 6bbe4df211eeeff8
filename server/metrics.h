#pragma once
// Counters for GET /metrics, in the Prometheus text format. The hub and the sessions raise them
// on the server's loop thread; atomics let a test read them from its own thread.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/room/codes.h"

namespace roomserver {

struct Metrics {
    using ErrorCode = platform::room::ErrorCode;
    static constexpr std::size_t kCodes = 128;
    using ByCode = std::array<std::atomic<uint64_t>, kCodes>;

    std::atomic<uint64_t> messagesIn{0};
    std::atomic<uint64_t> messagesOut{0};
    std::atomic<uint64_t> rejectedFrames{0};  // binary, oversized, unreadable or over the rate
    std::atomic<uint64_t> connectionsAccepted{0};
    ByCode errors{};       // "error" replies, by code
    ByCode failures{};     // create, join and random-join failures, by code
    ByCode disconnects{};  // connections the server closed, by code
    ByCode refusals{};     // every refused message or connection, by reason
    std::atomic<uint64_t> strikes{0};
    std::atomic<uint64_t> serverFull{0};      // newcomers answered server_full
    std::atomic<uint64_t> filterWork{0};      // units of Filter::Matches work, room visits included
    std::atomic<uint64_t> filterRooms{0};     // rooms a filter was evaluated on
    std::atomic<uint64_t> partialLists{0};    // room lists cut short by the connection's budget
    std::atomic<uint64_t> acceptFailures{0};  // accept() errors (out of descriptors and such)
    std::atomic<uint64_t> pendingExpired{0};  // closed before "connect" by the shrinking deadline
    std::atomic<uint64_t> addressRefusals{0};  // newcomers over their address's pending cap
    std::atomic<uint64_t> connectionLimit{0};  // in force, after the open-file limit
    std::atomic<uint64_t> redirectsGiven{0};   // clients sent to the node that holds their room
    std::atomic<uint64_t> redirectsTaken{0};   // clients that came here with a reservation
    std::atomic<uint64_t> seatsHeld{0};        // seats kept for a dropped connection
    std::atomic<uint64_t> holdsExpired{0};     // of those, the ones nobody came back to in time
    std::atomic<uint64_t> rejoinsAccepted{0};
    std::atomic<uint64_t> holdsRefused{0};  // drops that left at once: an address or share cap
    std::atomic<uint64_t> backlogsShed{0};  // rooms whose kept notices went to the server cap
    std::atomic<uint64_t> httpRefusals{0};  // HTTP requests answered 429 by the request limits
    ByCode rejoinsRefused{};                // by code

    static void Count(ByCode& counters, ErrorCode code) {
        auto i = static_cast<std::size_t>(code);
        counters[i < kCodes ? i : 0].fetch_add(1, std::memory_order_relaxed);
    }
    static uint64_t Total(const ByCode& counters);
};

struct Gauges {
    std::size_t connections = 0, rooms = 0, lobbies = 0, heldSeats = 0;
    std::size_t heldRooms = 0, keptBytes = 0;  // rooms with a held seat; their notices' bytes
};

std::string RenderMetrics(const Metrics& metrics, const Gauges& gauges);

// This process's CPU time (user + system) and resident memory, read from /proc.
double ProcessCpuSeconds();
std::size_t ProcessResidentBytes();

}  // namespace roomserver
