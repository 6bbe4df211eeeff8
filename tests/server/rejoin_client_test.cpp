// Dropped connections through the game's room client against the real server binary: the seat
// is held, the client comes back by itself, and the game sees one continuous room, with no
// notice lost, doubled or out of order; a drop past the grace time ends as a player who left.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "attack_support.h"
#include "test_support.h"

namespace roomtest {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ServerArgs(const std::string& grace) {
    return {"--rejoin-grace",        grace,  "--heartbeat",     "1",
            "--messages-per-second", "1000", "--message-burst", "1000"};
}

bool Connect(TestClient& c, const std::string& url) {
    return c.client.Connect(url, kApp, kVersion) &&
           c.WaitFor([&] { return c.client.IsConnected(); });
}

void Pair(const std::string& url, TestClient& a, TestClient& b, const std::string& room) {
    ASSERT_TRUE(Connect(a, url) && Connect(b, url));
    a.client.CreateRoom(room, {});
    ASSERT_TRUE(a.WaitForLine("joined_room"));
    b.client.JoinRoom(room);
    ASSERT_TRUE(WaitAll({&a, &b}, [&] { return b.client.InRoom() && a.heard.Has("entered 2"); }));
}

// The values of key "n" a client heard, in order.
std::vector<int> Numbers(const TestClient& c) {
    std::vector<int> out;
    for (const auto& ch : c.heard.roomChanges) {
        if (const Value* v = ch.changes.Find("n")) out.push_back(v->AsInt());
    }
    return out;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

TEST(RejoinClient, ADroppedGuestComesBackWithEveryMoveInOrderExactlyOnce) {
    support::ServerProcess server(ServerArgs("5"));
    ASSERT_TRUE(server.ok());
    TestClient a, b;
    Pair(server.RoomsUrl(), a, b, "drop");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(a.client.SetRoomProperties({{"n", Value(i)}}));
    ASSERT_TRUE(b.WaitFor([&] { return Numbers(b).size() == 3; }));

    // The guest's last move goes out as the socket dies: it reaches the room exactly once.
    ASSERT_TRUE(b.client.SetRoomProperties({{"n", Value(3)}}));
    b.client.SetReconnectBlocked(true);
    b.client.CutConnection();
    ASSERT_TRUE(WaitAll({&a, &b},
                        [&] { return b.heard.Has("reconnecting") && a.heard.Has("inactive 2"); }));
    EXPECT_TRUE(b.client.IsReconnecting());
    EXPECT_TRUE(b.client.InRoom());
    EXPECT_FALSE(b.client.IsConnected());
    EXPECT_FALSE(b.client.SetRoomProperties({{"n", Value(-1)}}));  // the game waits instead
    ASSERT_NE(a.client.FindPlayer(2), nullptr);
    EXPECT_TRUE(a.client.FindPlayer(2)->inactive);

    // The owner plays on while the guest is away.
    for (int i = 4; i < 12; ++i) ASSERT_TRUE(a.client.SetRoomProperties({{"n", Value(i)}}));
    WaitAll(
        {&a, &b}, [] { return false; }, std::chrono::milliseconds(1500));
    b.client.SetReconnectBlocked(false);
    ASSERT_TRUE(WaitAll(
        {&a, &b}, [&] { return b.heard.Has("reconnected") && a.heard.Has("active 2"); },
        std::chrono::seconds(8)));
    EXPECT_FALSE(b.client.IsReconnecting());
    EXPECT_TRUE(b.client.IsConnected());
    EXPECT_FALSE(a.client.FindPlayer(2)->inactive);

    ASSERT_TRUE(b.client.SetRoomProperties({{"n", Value(12)}}));
    ASSERT_TRUE(
        WaitAll({&a, &b}, [&] { return Numbers(a).size() == 13 && Numbers(b).size() == 13; }));
    EXPECT_EQ(Numbers(a), Range(0, 13));
    EXPECT_EQ(Numbers(b), Range(0, 13));
    // Every missed move came before the client said it was back.
    auto& log = b.heard.log;
    auto back = std::find(log.begin(), log.end(), "reconnected");
    EXPECT_EQ(std::count_if(log.begin(), back,
                            [](const std::string& l) { return l.rfind("room_props", 0) == 0; }),
              12);
    EXPECT_EQ(b.heard.Count("disconnected"), 0);
    EXPECT_EQ(b.heard.Count("connected"), 1);  // one continuous session for the game
    EXPECT_EQ(a.heard.Count("left"), 0);
}

TEST(RejoinClient, TheOwnerCanDropTooAndStaysTheMaster) {
    support::ServerProcess server(ServerArgs("5"));
    ASSERT_TRUE(server.ok());
    TestClient a, b;
    Pair(server.RoomsUrl(), a, b, "owner");
    a.client.CutConnection();
    ASSERT_TRUE(
        WaitAll({&a, &b}, [&] { return a.heard.Has("reconnected") && b.heard.Has("active 1"); }));
    EXPECT_TRUE(b.heard.Has("inactive 1"));
    EXPECT_TRUE(a.client.IsMaster());
    EXPECT_EQ(b.client.MasterActorNumber(), 1);
    // Cut again: the token given at the first return opens the seat the second time.
    a.client.CutConnection();
    ASSERT_TRUE(WaitAll({&a, &b}, [&] { return a.heard.Count("reconnected") == 2; }));
    ASSERT_TRUE(a.client.SetRoomProperties({{"n", Value(1)}}));
    ASSERT_TRUE(b.WaitFor([&] { return Numbers(b).size() == 1; }));
}

// The network comes back just before the grace time ends (4.9 s of 5): the seat is not lost.
TEST(RejoinClient, ANetworkBackJustBeforeTheGraceTimeEndsStillGetsTheSeat) {
    support::ServerProcess server(ServerArgs("5"));
    ASSERT_TRUE(server.ok());
    TestClient a, b;
    Pair(server.RoomsUrl(), a, b, "edge");
    b.client.SetReconnectBlocked(true);
    b.client.CutConnection();
    auto cutAt = Clock::now();
    ASSERT_TRUE(WaitAll(
        {&a, &b}, [&] { return Clock::now() - cutAt >= std::chrono::milliseconds(4900); },
        std::chrono::seconds(6)));
    b.client.SetReconnectBlocked(false);
    ASSERT_TRUE(WaitAll(
        {&a, &b}, [&] { return b.heard.Has("reconnected") || a.heard.Has("left 2"); },
        std::chrono::seconds(5)));
    EXPECT_TRUE(b.heard.Has("reconnected"));
    EXPECT_FALSE(a.heard.Has("left 2"));
    EXPECT_TRUE(b.client.InRoom());
}

struct PastGrace {
    const char* name;
    bool unblockAfterGrace;  // the network comes back, but too late
    const char* guestHears;
};

class RejoinPastGrace : public ::testing::TestWithParam<PastGrace> {};

TEST_P(RejoinPastGrace, EndsAsAPlayerWhoLeft) {
    support::ServerProcess server(ServerArgs("1"));
    ASSERT_TRUE(server.ok());
    TestClient a, b;
    Pair(server.RoomsUrl(), a, b, "late");
    b.client.SetReconnectBlocked(true);
    b.client.CutConnection();
    ASSERT_TRUE(a.WaitForLine("inactive 2"));
    auto inactiveAt = Clock::now();
    ASSERT_TRUE(a.WaitForLine("left 2", std::chrono::seconds(4)));
    auto held = Clock::now() - inactiveAt;
    EXPECT_GT(held, std::chrono::milliseconds(700));
    EXPECT_TRUE(a.client.IsMaster());
    if (GetParam().unblockAfterGrace) b.client.SetReconnectBlocked(false);
    ASSERT_TRUE(b.WaitForLine(GetParam().guestHears, std::chrono::seconds(4)))
        << b.heard.lastMessage;
    EXPECT_FALSE(b.client.InRoom());
    EXPECT_FALSE(b.client.IsReconnecting());
    EXPECT_EQ(b.heard.Count("disconnected"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejoinPastGrace,
    ::testing::Values(PastGrace{"NetworkStillDown", false, "disconnected connection_lost"},
                      PastGrace{"NetworkBackTooLate", true, "disconnected rejoin_refused"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RejoinClient, AClientPolledOnlyWhenWokenComesBackToo) {
    support::ServerProcess server(ServerArgs("5"));
    ASSERT_TRUE(server.ok());
    std::atomic<int> wakes{0};
    platform::room::RoomClientOptions options;
    options.onNoticeQueued = [&] { wakes.fetch_add(1); };
    TestClient a, b(options);
    Pair(server.RoomsUrl(), a, b, "woken");
    b.client.CutConnection();
    // b is polled only after a wake, as a loop that sleeps until told would.
    auto deadline = Clock::now() + std::chrono::seconds(5);
    int seen = wakes.load();
    while (!b.heard.Has("reconnected") && Clock::now() < deadline) {
        a.client.Poll();
        if (wakes.load() != seen) {
            seen = wakes.load();
            b.client.Poll();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(b.heard.Has("reconnected"));
}

TEST(RejoinClient, WhenTheServerIsGoneTheRoomIsGoneAtOnce) {
    support::ServerProcess server(ServerArgs("20"));
    ASSERT_TRUE(server.ok());
    TestClient a, b;
    Pair(server.RoomsUrl(), a, b, "gone");
    server.Kill();  // its rooms lived in its memory
    auto start = Clock::now();
    ASSERT_TRUE(WaitAll({&a, &b}, [&] {
        return a.heard.Has("disconnected connection_lost") &&
               b.heard.Has("disconnected connection_lost");
    }));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));  // not the 20 s of grace
    EXPECT_TRUE(a.heard.Has("reconnecting"));
}

TEST(RejoinClient, WithTheHoldOffADropIsFinalAsBefore) {
    support::ServerProcess server(ServerArgs("0"));
    ASSERT_TRUE(server.ok());
    TestClient a, b;
    Pair(server.RoomsUrl(), a, b, "off");
    b.client.CutConnection();
    ASSERT_TRUE(WaitAll(
        {&a, &b},
        [&] { return a.heard.Has("left 2") && b.heard.Has("disconnected connection_lost"); },
        std::chrono::seconds(2)));
    EXPECT_FALSE(a.heard.Has("inactive 2"));
    EXPECT_FALSE(b.heard.Has("reconnecting"));
}

TEST(RejoinClient, AGoodbyeIsNotADrop) {
    support::ServerProcess server(ServerArgs("5"));
    ASSERT_TRUE(server.ok());
    TestClient a, b;
    Pair(server.RoomsUrl(), a, b, "bye");
    b.client.Disconnect();
    ASSERT_TRUE(a.WaitForLine("left 2", std::chrono::seconds(2)));
    EXPECT_FALSE(a.heard.Has("inactive 2"));
}

}  // namespace
}  // namespace roomtest
