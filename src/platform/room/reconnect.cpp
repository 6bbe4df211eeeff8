/*
 * Keeps the seat a client needs to return to its room after a drop, and the property changes still
 * waiting for an answer. A join fills in the seat, notices taken in order move lastSeq_ on, and a
 * drop starts a schedule of attempts that Failed stretches and NetworkBack cuts short. Neither
 * class reads the clock or sends anything: the caller passes the time in and acts on the answers.
 */
#include "platform/room/reconnect.h"

#include <algorithm>
#include <utility>

namespace platform::room {

void Reconnector::Joined(std::string url, std::string room, int32_t actor, std::string token,
                         int64_t graceMs, uint64_t seq) {
    url_ = std::move(url);
    room_ = std::move(room);
    actor_ = actor;
    token_ = std::move(token);
    grace_ = std::chrono::milliseconds(graceMs);
    lastSeq_ = seq;
    reconnecting_ = false;
}

void Reconnector::Rejoined(std::string token, int64_t graceMs) {
    token_ = std::move(token);
    grace_ = std::chrono::milliseconds(graceMs);
    reconnecting_ = false;
}

void Reconnector::Left() {
    url_.clear();
    room_.clear();
    token_.clear();
    actor_ = 0;
    lastSeq_ = 0;
    grace_ = std::chrono::milliseconds(0);
    reconnecting_ = false;
}

bool Reconnector::Next(uint64_t seq) {
    // A gap or a repeat leaves lastSeq_ where it was, so the next Rejoin still asks from the last
    // notice taken in order.
    if (seq != lastSeq_ + 1) return false;
    lastSeq_ = seq;
    return true;
}

void Reconnector::Dropped(Clock::time_point now) {
    reconnecting_ = true;
    deadline_ = now + grace_;
    pause_ = kFirstPause;
    next_ = now + pause_;
}

void Reconnector::Failed(Clock::time_point now) {
    pause_ =
        std::min(pause_ * 2, std::chrono::duration_cast<std::chrono::milliseconds>(kLongestPause));
    // No long pause across the end of the grace time: from shortly before it the attempts come
    // every quarter second, and on past it, since the server counts from the moment it saw the
    // drop, which may be later than this client did.
    Clock::time_point at = now + pause_;
    Clock::time_point last = deadline_ - kFirstPause;
    // With 10 s of grace and attempts that fail at once, they fall at 0.25, 0.75, 1.75, 3.75 and
    // 7.75 s; the next would be 11.75 s, so it moves to 9.75 s, then 10 s.
    if (at > last) at = std::max(last, now + kFirstPause);
    next_ = at;
}

void Reconnector::NetworkBack(Clock::time_point now) {
    if (reconnecting_ && next_ > now) next_ = now;
}

void PendingSends::Sent(Kind kind, const PropertyTable& changes) {
    sends_.push_back({kind, changes});
    if (sends_.size() > kMaxKept) sends_.pop_front();
}

void PendingSends::Echoed(Kind kind, const PropertyTable& changes) {
    auto it = std::find_if(sends_.begin(), sends_.end(),
                           [&](const Send& s) { return s.kind == kind && s.changes == changes; });
    if (it == sends_.end()) return;
    ++it;
    // Only this kind goes: with Room A, Player P and Room B waiting, the echo of B leaves P.
    sends_.erase(std::remove_if(sends_.begin(), it, [&](const Send& s) { return s.kind == kind; }),
                 it);
}

void PendingSends::Refused(Kind kind) {
    auto it =
        std::find_if(sends_.begin(), sends_.end(), [&](const Send& s) { return s.kind == kind; });
    if (it != sends_.end()) sends_.erase(it);
}

std::vector<PendingSends::Send> PendingSends::TakeAll() {
    std::vector<Send> out(std::make_move_iterator(sends_.begin()),
                          std::make_move_iterator(sends_.end()));
    sends_.clear();
    return out;
}

}  // namespace platform::room
