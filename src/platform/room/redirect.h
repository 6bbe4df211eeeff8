#pragma once
// Following a redirect: a node of the room service that does not hold the room a client asked
// for names the node that does, with a seat kept there for a few seconds. The client goes there
// by itself, quietly, and joins with that seat, so the game sees one room service.
#include <optional>
#include <string>

#include "platform/room/protocol_notices.h"
#include "platform/room/protocol_requests.h"

namespace platform::room {

class RedirectFollower {
  public:
    // A join went out; `random`: a random join, whose failure after a hop reads as one.
    void JoinSent(bool random);
    // A redirect arrived: the address to connect to, or nullopt when it should not be followed
    // (too many hops in a row).
    std::optional<std::string> Begin(const protocol::Redirect& r);
    // "connected" from the node: the join to send there, or nullopt when no hop is under way.
    std::optional<protocol::JoinRoom> Arrived();
    // A join failed: true when it is the end of a redirected random join, to be told as such.
    bool FailedAsRandom(const protocol::Failed& f);
    void Joined();
    void Reset();  // the client connected or disconnected on its own

  private:
    static constexpr int kMaxHops = 3;
    std::optional<protocol::JoinRoom> hop_;
    bool random_ = false;    // the last join request was a random one
    bool afterHop_ = false;  // the join under way was sent after a hop
    int hops_ = 0;
};

}  // namespace platform::room
