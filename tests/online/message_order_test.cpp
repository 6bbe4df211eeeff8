// The other device's numbered game messages reach the table once each and in its order, however
// the room service or a rejoin delivered them.
#include "online/message_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Actor numbers within a room. The one given to Start is this device's own, so its messages come
// back as OwnEcho and are not handed on.
constexpr int32_t kSelf = 1, kOther = 2;

struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int64_t>> arrivals;  // sender, number
    std::vector<int64_t> handedOn;                      // the other's numbers, in order
    online::Arrival last;                               // what the last arrival was
    // Early messages still held after the last arrival because a lower number is missing.
    size_t waiting;
};

TEST(MessageOrder, EachOfTheOthersMessagesIsHandedOnOnceAndInItsOrder) {
    using online::Arrival;
    // In "a gap filled late", 1 is handed on, 3 and 4 are held, and 2 then releases 2, 3 and 4 in
    // a single Take, so the last arrival is Ready and none wait. A second copy of a held number is
    // a Repeat too, which keeps the count at 1 in "an early one twice".
    const std::vector<Case> cases = {
        {"in order", {{kOther, 1}, {kOther, 2}, {kOther, 3}}, {1, 2, 3}, Arrival::Ready, 0},
        {"reordered", {{kOther, 2}, {kOther, 3}, {kOther, 1}}, {1, 2, 3}, Arrival::Ready, 0},
        {"duplicated", {{kOther, 1}, {kOther, 2}, {kOther, 1}}, {1, 2}, Arrival::Repeat, 0},
        {"a replay after a rejoin",
         {{kOther, 1}, {kOther, 2}, {kOther, 3}, {kOther, 2}, {kOther, 3}},
         {1, 2, 3},
         Arrival::Repeat,
         0},
        {"an early one twice", {{kOther, 3}, {kOther, 3}}, {}, Arrival::Repeat, 1},
        {"own echo", {{kOther, 1}, {kSelf, 1}, {kSelf, 2}}, {1}, Arrival::OwnEcho, 0},
        {"a gap waits", {{kOther, 1}, {kOther, 3}, {kOther, 4}}, {1}, Arrival::Early, 2},
        {"a gap filled late",
         {{kOther, 1}, {kOther, 3}, {kOther, 4}, {kOther, 2}},
         {1, 2, 3, 4},
         Arrival::Ready,
         0},
        {"a number nobody will fill up to",
         {{kOther, 1 + online::MessageOrder::kMostWaiting + 1}},
         {},
         Arrival::TooFarAhead,
         0},
        {"a number from before the room", {{kOther, 0}, {kOther, -5}}, {}, Arrival::Repeat, 0},
    };
    for (const Case& c : cases) {
        online::MessageOrder order;
        order.Start(kSelf);
        // Take appends to this list, so it gathers what the whole case hands on, across calls.
        std::vector<online::NumberedMessage> ready;
        Arrival last = Arrival::Ready;
        for (auto [sender, number] : c.arrivals) {
            last = order.Take({sender, number, "CardMoved", {}}, ready);
        }
        std::vector<int64_t> got;
        for (const auto& m : ready) {
            EXPECT_EQ(m.sender, kOther) << c.what;
            got.push_back(m.number);
        }
        EXPECT_EQ(got, c.handedOn) << c.what;
        EXPECT_EQ(last, c.last) << c.what << ": " << online::ArrivalName(last);
        EXPECT_EQ(order.Waiting(), c.waiting) << c.what;
        // Applied is the last number handed on, 0 before the first; held numbers do not count, so
        // "a gap waits" stays at 1.
        EXPECT_EQ(order.Applied(kOther), c.handedOn.empty() ? 0 : c.handedOn.back()) << c.what;
    }
}

// A new room starts everyone's count again: the last room's numbers mean nothing there.
TEST(MessageOrder, ANewRoomForgetsTheNumbersOfTheLast) {
    online::MessageOrder order;
    order.Start(kSelf);
    std::vector<online::NumberedMessage> ready;
    order.Take({kOther, 1, "CardMoved", {}}, ready);
    // Held for want of 2, which gives the second Start something to discard.
    order.Take({kOther, 3, "CardMoved", {}}, ready);
    order.Start(kOther);  // this device is the room's actor 2 now
    EXPECT_EQ(order.Waiting(), 0u);
    EXPECT_EQ(order.Take({kSelf, 1, "CardMoved", {}}, ready), online::Arrival::Ready);
    EXPECT_EQ(order.Take({kOther, 1, "CardMoved", {}}, ready), online::Arrival::OwnEcho);
    // One message from each room: the first Take's and the one after the restart. The held 3 and
    // the echo add nothing.
    EXPECT_EQ(ready.size(), 2u);
}

}  // namespace
