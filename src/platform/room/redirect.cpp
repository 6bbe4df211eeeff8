/*
 * Tracks one join across redirects: Begin stores the join for the next node, and Arrived hands it
 * out once.
 */
#include "platform/room/redirect.h"

#include <utility>

namespace platform::room {

void RedirectFollower::JoinSent(bool random) {
    random_ = random;
    afterHop_ = false;
    hops_ = 0;
}

std::optional<std::string> RedirectFollower::Begin(const protocol::Redirect& r) {
    // Three hops in a row are followed; the fourth returns nullopt before hop_ is touched.
    if (++hops_ > kMaxHops) return std::nullopt;
    hop_ = protocol::JoinRoom{r.room, r.reservation};
    return r.url;
}

std::optional<protocol::JoinRoom> RedirectFollower::Arrived() {
    if (!hop_) return std::nullopt;
    afterHop_ = true;
    return std::exchange(hop_, std::nullopt);
}

bool RedirectFollower::FailedAsRandom(const protocol::Failed& f) {
    bool random = afterHop_ && random_ && f.kind == protocol::Failed::Kind::JoinRoom;
    // A failed create says nothing about the join under way, so the mark stays for the join's own
    // answer.
    if (f.kind != protocol::Failed::Kind::CreateRoom) afterHop_ = false;
    return random;
}

void RedirectFollower::Joined() {
    afterHop_ = false;
    hops_ = 0;
}

void RedirectFollower::Reset() {
    hop_.reset();
    afterHop_ = false;
    hops_ = 0;
}

}  // namespace platform::room
