#pragma once
// What a room client needs to take its seat back after a dropped connection: the seat (room,
// actor, token, the node that holds it), the last room notice seen, and when to try next. The
// server holds the seat for its grace time; the client tries again and again within it, waiting
// 0.25 s, then twice as long each time up to 4 s, and every 0.25 s around the grace time's end.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/room/protocol_requests.h"
#include "platform/room/value.h"

namespace platform::room {

class Reconnector {
  public:
    using Clock = std::chrono::steady_clock;

    // In a room: `url` is the node that holds it, `seq` the room notice the join stands at.
    void Joined(std::string url, std::string room, int32_t actor, std::string token,
                int64_t graceMs, uint64_t seq);
    // Back in the room: the token used is spent, this one opens the seat next time.
    void Rejoined(std::string token, int64_t graceMs);
    void Left();  // out of the room: nothing to come back to

    // Room notices must come with the next seq, one by one; false when `seq` is not that one.
    bool Next(uint64_t seq);
    uint64_t lastSeq() const { return lastSeq_; }

    bool CanComeBack() const { return !token_.empty() && grace_.count() > 0; }
    bool Reconnecting() const { return reconnecting_; }
    // The connection dropped at `now`: the first attempt is due a quarter second later.
    void Dropped(Clock::time_point now);
    bool Due(Clock::time_point now) const { return reconnecting_ && now >= next_; }
    // Past the grace time, with a margin for a server that saw the drop later: the seat is
    // surely given up. (Before that, the server's `seat_not_held` is what ends the attempts.)
    bool TimeUp(Clock::time_point now) const {
        return reconnecting_ && now >= deadline_ + kOverrun;
    }
    // An attempt could not reach the server, or was not let in: the next is due after a pause.
    void Failed(Clock::time_point now);
    // The network is there again: the next attempt is due at once.
    void NetworkBack(Clock::time_point now);
    void Done() { reconnecting_ = false; }  // back, or given up

    protocol::Rejoin Request() const { return {room_, actor_, token_, lastSeq_}; }
    const std::string& url() const { return url_; }

  private:
    static constexpr std::chrono::milliseconds kFirstPause{250};
    static constexpr std::chrono::milliseconds kLongestPause{4000};
    static constexpr std::chrono::milliseconds kOverrun{2000};

    std::string url_, room_, token_;
    int32_t actor_ = 0;
    uint64_t lastSeq_ = 0;
    std::chrono::milliseconds grace_{0};
    bool reconnecting_ = false;
    std::chrono::milliseconds pause_{kFirstPause};
    Clock::time_point next_{}, deadline_{};
};

// Property changes sent but not yet seen coming back. The server answers each, in order, with
// its echo or a refusal; what is still unanswered when a connection drops may never have
// arrived, and is sent again once the seat is back (after the replay, whose echoes settle the
// ones that did arrive).
class PendingSends {
  public:
    enum class Kind { Room, Player };
    struct Send {
        Kind kind;
        PropertyTable changes;
    };

    void Sent(Kind kind, const PropertyTable& changes);
    // The client's own echo: that send arrived, and any of its kind before it were refused.
    void Echoed(Kind kind, const PropertyTable& changes);
    // A refusal of the oldest of that kind.
    void Refused(Kind kind);
    std::vector<Send> TakeAll();
    void Clear() { sends_.clear(); }
    std::size_t size() const { return sends_.size(); }

  private:
    static constexpr std::size_t kMaxKept = 256;
    std::deque<Send> sends_;
};

}  // namespace platform::room
