#pragma once
// The limits one server enforces, with defaults that suit the game (a handful of messages per
// second per player, a few dozen small properties per room), and the per-connection rate meter.
#include <chrono>
#include <cstddef>

#include "address.h"
#include "filter.h"

namespace roomserver {

using Clock = std::chrono::steady_clock;

struct Limits {
    std::size_t maxFrameBytes = 16 * 1024;  // larger frames close the connection (code 1009)
    double messagesPerSecond = 20;          // sustained, per connection
    double messageBurst = 40;               // messages a connection may send at once
    std::size_t maxRoomProperties = 64;     // keys per room
    std::size_t maxRoomPropertyBytes = 16 * 1024;
    std::size_t maxPlayerProperties = 32;  // keys per player
    std::size_t maxPlayerPropertyBytes = 4 * 1024;
    std::size_t maxRooms = 20000;
    // The server lowers this to what its open-file limit allows (see admission.h).
    std::size_t maxConnections = 25000;
    std::size_t maxMessageKeys = 256;           // object members in one message, at every depth
    std::size_t maxOutboundBytes = 256 * 1024;  // queued for a client that does not read
    std::size_t maxRoomsListed = 100;
    int maxStrikes = 10;  // errors within strikeWindow before a disconnect
    std::chrono::seconds strikeWindow{60};
    std::chrono::seconds idleTimeout{900};  // no message at all from the client
    // From accept to "connect": this long on an empty server, shrinking to connectTimeoutFull
    // as it fills, so half-open handshakes cannot hold the last descriptors.
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds connectTimeoutFull{2000};
    std::size_t maxPendingPerAddress = 32;  // connections from one address not yet "connect"ed
    // Every connection of one address, pending or not; near the limit a crowded address gives
    // way to newcomers from others (see admission.h).
    std::size_t maxConnectionsPerAddress = 256;
    // Exempt from the per-address limits (connections, holds, shared budgets).
    TrustedAddresses trusted;
    // Filter work (see Filter::Matches) that costs a connection as much as one message: a unit
    // takes about 80 ns, so this many take what a room change does (30-40 us).
    double filterWorkPerMessage = 500;
    // Bytes of a rejoin's replay that cost a connection as much as one message.
    double replayBytesPerMessage = 1024;
    // A new connection of an address whose budget is spent may still send this many at once.
    double freshConnectionMessages = 4;
    std::chrono::milliseconds heartbeat{6000};  // a silent peer is dropped after this
    // A connection that drops without a goodbye keeps its seat this long (0: it leaves at once).
    std::chrono::milliseconds rejoinGrace{20000};
    // The notices a room keeps for players coming back: at most this many and this many bytes
    // per room (while no seat is held, only those of the last two heartbeats), and this many
    // bytes server-wide over the rooms with a held seat.
    std::size_t rejoinBacklog = 256;
    std::size_t rejoinBacklogBytes = 64 * 1024;
    std::size_t rejoinBacklogTotalBytes = 32 * 1024 * 1024;
    // Seats one address may have held at once, and the share of maxRooms that rooms with a held
    // seat may take: beyond either a drop is a leave.
    std::size_t maxHeldPerAddress = 4;
    double heldRoomShare = 0.25;
    // HTTP requests (every path) per second and at once, per connection and per address; a
    // connection answered this many 429s in a row is closed.
    double httpPerSecond = 10, httpBurst = 20;
    double httpAddressPerSecond = 50, httpAddressBurst = 100;
    int httpRefusalsBeforeClose = 8;
    FilterLimits filter;
};

// Token bucket: `rate` messages per second with room for `burst` at once. A message takes one
// token; costly work takes more (Charge), so cost rather than count is what a client spends.
class RateMeter {
  public:
    bool Take(Clock::time_point now, double rate, double burst) {
        Refill(now, rate, burst);
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }
    // Tokens left after the last Take.
    double Available() const { return tokens_ > 0 ? tokens_ : 0; }
    void Charge(double tokens) { tokens_ -= tokens; }
    // Starts from `tokens` at `now` instead of a full burst.
    void Seed(Clock::time_point now, double tokens) {
        started_ = true;
        last_ = now;
        tokens_ = tokens;
    }
    // The tokens there would be at `now`, without taking any.
    double Peek(Clock::time_point now, double rate, double burst) {
        Refill(now, rate, burst);
        return tokens_;
    }

  private:
    void Refill(Clock::time_point now, double rate, double burst) {
        if (!started_) {
            tokens_ = burst;
            last_ = now;
            started_ = true;
        }
        double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        tokens_ = tokens_ + dt * rate;
        if (tokens_ > burst) tokens_ = burst;
    }

    bool started_ = false;
    double tokens_ = 0;
    Clock::time_point last_{};
};

}  // namespace roomserver
