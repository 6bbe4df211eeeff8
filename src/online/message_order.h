#pragma once
// The other device's game messages in the order it sent them. Each carries its sender (the
// room service's actor of the notice) and that sender's number, counted from 1 in a room: a
// message is handed on once, after every lower number of the same sender; one that comes early
// waits, a number seen before or this device's own echo is dropped.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/room/value.h"

namespace online {

struct NumberedMessage {
    int32_t sender = 0;
    int64_t number = 0;
    std::string key;
    platform::room::Value value;
};

enum class Arrival { Ready, Early, Repeat, OwnEcho, TooFarAhead };
const char* ArrivalName(Arrival a);

class MessageOrder {
  public:
    // A peer that skips ahead this far is not waited for: what it sent is dropped.
    static constexpr int64_t kMostWaiting = 256;

    void Start(int32_t self);  // a new room: nobody's number is known yet
    // Takes a message; appends to `ready` every message of its sender that is now in order.
    Arrival Take(NumberedMessage message, std::vector<NumberedMessage>& ready);
    // The highest number of `sender`'s handed on so far (0 for none).
    int64_t Applied(int32_t sender) const;
    size_t Waiting() const;

  private:
    struct Sender {
        int64_t applied = 0;
        std::map<int64_t, NumberedMessage> early;
    };
    int32_t self_ = 0;
    std::map<int32_t, Sender> senders_;
};

}  // namespace online
