// The client's way back, without sockets: when it tries again, when it gives up, how it checks
// the notices' numbers, and which sends it makes again after a drop.
#include <gtest/gtest.h>

#include "platform/room/reconnect.h"

namespace roomtest {
namespace {

using platform::room::PendingSends;
using platform::room::PropertyTable;
using platform::room::Reconnector;
using platform::room::Value;
using Clock = Reconnector::Clock;
using Kind = PendingSends::Kind;
using namespace std::chrono_literals;

// The moments (in seconds after the drop) at which attempts start, each failing at once.
std::vector<double> Attempts(int64_t graceMs) {
    Reconnector r;
    r.Joined("ws://a/rooms", "r", 2, "tok", graceMs, 5);
    Clock::time_point t0{}, now = t0;
    r.Dropped(now);
    std::vector<double> at;
    while (!r.TimeUp(now)) {
        if (r.Due(now)) {
            at.push_back(std::chrono::duration<double>(now - t0).count());
            r.Failed(now);
        }
        now += 10ms;
    }
    return at;
}

// `first` and then every quarter second from `from` up to (not including) `until`.
std::vector<double> Then(std::vector<double> first, double from, double until) {
    for (int i = 0; from + i * 0.25 < until - 1e-9; ++i) first.push_back(from + i * 0.25);
    return first;
}

// The pauses double up to 4 s; around the end of the grace time they shrink to a quarter
// second, and the attempts go on for two seconds past it (the server counts its grace time
// from when it saw the drop): the last one is never a whole pause before the end.
TEST(RejoinReconnect, AttemptsWaitTwiceAsLongUpToFourSecondsAndOftenAroundTheEnd) {
    EXPECT_EQ(Attempts(20000), Then({0.25, 0.75, 1.75, 3.75, 7.75, 11.75, 15.75}, 19.75, 22.0));
    EXPECT_EQ(Attempts(3000), Then({0.25, 0.75, 1.75}, 2.75, 5.0));
    EXPECT_EQ(Attempts(200), Then({}, 0.25, 2.2));  // shorter than the first pause
}

TEST(RejoinReconnect, TheNetworkComingBackMakesTheNextAttemptAtOnce) {
    Reconnector r;
    r.Joined("ws://a/rooms", "r", 2, "tok", 5000, 5);
    Clock::time_point t0{};
    r.Dropped(t0);
    r.Failed(t0 + 250ms);  // the next is due at 0.75 s
    EXPECT_FALSE(r.Due(t0 + 600ms));
    r.NetworkBack(t0 + 600ms);
    EXPECT_TRUE(r.Due(t0 + 600ms));
}

TEST(RejoinReconnect, NoticesMustComeOneByOne) {
    Reconnector r;
    r.Joined("ws://a/rooms", "r", 2, "tok", 20000, 5);
    EXPECT_TRUE(r.Next(6));
    EXPECT_FALSE(r.Next(6));  // twice
    EXPECT_FALSE(r.Next(8));  // one skipped
    EXPECT_TRUE(r.Next(7));
    EXPECT_EQ(r.Request().lastSeq, 7u);
    EXPECT_EQ(r.Request().token, "tok");
    r.Rejoined("next", 20000);
    EXPECT_EQ(r.Request().token, "next");
    r.Left();
    EXPECT_FALSE(r.CanComeBack());
}

TEST(RejoinReconnect, WithoutATokenOrAGraceTimeThereIsNoWayBack) {
    Reconnector r;
    r.Joined("ws://a/rooms", "r", 2, "", 20000, 1);
    EXPECT_FALSE(r.CanComeBack());
    r.Joined("ws://a/rooms", "r", 2, "tok", 0, 1);
    EXPECT_FALSE(r.CanComeBack());
}

PropertyTable N(int n) {
    return {{"n", Value(n)}};
}

TEST(RejoinReconnect, WhatWasNeverAnsweredIsSentAgainInOrder) {
    PendingSends p;
    for (int i = 0; i < 4; ++i) p.Sent(Kind::Room, N(i));
    p.Sent(Kind::Player, N(100));
    p.Echoed(Kind::Room, N(1));  // 0 was refused without a word (over the rate), 1 arrived
    p.Refused(Kind::Room);       // 2 was refused by name
    auto again = p.TakeAll();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].kind, Kind::Room);
    EXPECT_EQ(again[0].changes, N(3));
    EXPECT_EQ(again[1].kind, Kind::Player);
    EXPECT_EQ(again[1].changes, N(100));
    EXPECT_EQ(p.size(), 0u);

    // The same change twice: one echo settles one of them.
    p.Sent(Kind::Room, N(7));
    p.Sent(Kind::Room, N(7));
    p.Echoed(Kind::Room, N(7));
    EXPECT_EQ(p.size(), 1u);
    p.Echoed(Kind::Player, N(7));  // another kind settles nothing
    EXPECT_EQ(p.size(), 1u);
}

}  // namespace
}  // namespace roomtest
