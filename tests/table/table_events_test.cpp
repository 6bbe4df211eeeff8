// The table's events: delivered in subscription order, never to a subscriber that has gone,
// including one that goes while the event is being delivered.
#include "table/table_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The event carries a value and the first callback writes it into the log, so "a7" checks both the
// payload and the order. It also ties the test to EnemysTurn having the numeric value 7:
// renumbering GameState changes the expected string.
TEST(TableEvents, DeliversInSubscriptionOrderOnlyToItsOwnType) {
    TableEvents events;
    std::vector<std::string> calls;
    Subscription a = events.Subscribe<PhaseEntered>([&](const PhaseEntered& e) {
        calls.push_back("a" + std::to_string(static_cast<int>(e.state)));
    });
    Subscription b =
        events.Subscribe<PhaseEntered>([&](const PhaseEntered&) { calls.push_back("b"); });
    Subscription c =
        events.Subscribe<StockChanged>([&](const StockChanged&) { calls.push_back("stock"); });

    events.Publish(PhaseEntered{GameState::EnemysTurn});
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b"}));
    events.Publish(StockChanged{});
    EXPECT_EQ(calls.back(), "stock");
}

TEST(TableEvents, AHandleThatGoesStopsTheCalls) {
    TableEvents events;
    int calls = 0;
    {
        Subscription s = events.Subscribe<StockChanged>([&](const StockChanged&) { ++calls; });
        events.Publish(StockChanged{});
        // Moving the handle hands the subscription over instead of ending it. The count of 2 comes
        // from the event before the move and the one after it; the third is published once the
        // block has destroyed the moved handle, so it adds nothing.
        Subscription moved = std::move(s);
        events.Publish(StockChanged{});
        EXPECT_FALSE(s.Active());
    }
    events.Publish(StockChanged{});
    EXPECT_EQ(calls, 2);
}

TEST(TableEvents, ASubscriberRemovedDuringDeliveryIsNotCalled) {
    TableEvents events;
    std::vector<std::string> calls;
    std::optional<Subscription> second;
    // The lambda holds the optional by reference because the second subscription is made only
    // afterwards. By the time of Publish it is filled, and the reset destroys that handle in the
    // middle of the delivery loop.
    Subscription first = events.Subscribe<StockChanged>([&](const StockChanged&) {
        calls.push_back("first");
        second.reset();  // a widget destroyed by the first subscriber's work
    });
    second =
        events.Subscribe<StockChanged>([&](const StockChanged&) { calls.push_back("second"); });
    events.Publish(StockChanged{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(TableEvents, AHandleOutlivingTheEventsIsHarmless) {
    Subscription s;
    {
        TableEvents events;
        // The handle is declared outside the block, so the events object dies first and Reset then
        // runs with nothing left to unsubscribe from.
        s = events.Subscribe<StockChanged>([](const StockChanged&) {});
    }
    s.Reset();
    EXPECT_FALSE(s.Active());
}

TEST(TableEvents, ASubscriberAddedDuringDeliveryWaitsForTheNextEvent) {
    TableEvents events;
    int late = 0;
    Subscription added;
    Subscription first = events.Subscribe<StockChanged>([&](const StockChanged&) {
        // Without this check the second event would replace the handle before the late callback
        // had its turn, and the count would not reach 1.
        if (!added.Active())
            added = events.Subscribe<StockChanged>([&](const StockChanged&) { ++late; });
    });
    events.Publish(StockChanged{});
    EXPECT_EQ(late, 0);
    events.Publish(StockChanged{});
    EXPECT_EQ(late, 1);
}
