/*
 * Sorts incoming messages per sender by comparing each number with the last one handed on. Take
 * either drops a message, parks it in the sender's early map, or appends it to the caller's list
 * together with the parked ones that follow it. Start must run for each new room, since numbers
 * begin again there.
 */
#include "online/message_order.h"

namespace online {

const char* ArrivalName(Arrival a) {
    switch (a) {
        case Arrival::Ready:
            return "ready";
        case Arrival::Early:
            return "early";
        case Arrival::Repeat:
            return "repeat";
        case Arrival::OwnEcho:
            return "own echo";
        case Arrival::TooFarAhead:
            return "too far ahead";
    }
    return "?";
}

void MessageOrder::Start(int32_t self) {
    self_ = self;
    senders_.clear();
}

Arrival MessageOrder::Take(NumberedMessage message, std::vector<NumberedMessage>& ready) {
    if (message.sender == self_) return Arrival::OwnEcho;
    Sender& s = senders_[message.sender];
    // A number of 0 or less also ends here, because applied starts at 0.
    if (message.number <= s.applied || s.early.contains(message.number)) return Arrival::Repeat;
    // With nothing applied yet, number 256 still waits and 257 is dropped.
    if (message.number - s.applied > kMostWaiting) return Arrival::TooFarAhead;
    if (message.number != s.applied + 1) {
        s.early.emplace(message.number, std::move(message));
        return Arrival::Early;
    }
    ready.push_back(std::move(message));
    ++s.applied;
    // What came early and now follows on is handed on behind it.
    for (auto next = s.early.find(s.applied + 1); next != s.early.end();
         next = s.early.find(s.applied + 1)) {
        ready.push_back(std::move(next->second));
        s.early.erase(next);
        ++s.applied;
    }
    return Arrival::Ready;
}

int64_t MessageOrder::Applied(int32_t sender) const {
    const auto s = senders_.find(sender);
    return s == senders_.end() ? 0 : s->second.applied;
}

size_t MessageOrder::Waiting() const {
    size_t n = 0;
    for (const auto& [id, s] : senders_) n += s.early.size();
    return n;
}

}  // namespace online
