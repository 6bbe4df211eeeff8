// Nodes sharing one directory in Redis: rooms made on one node are listed, found and joined
// from the others, clients are sent to the node that holds their room, and the races between
// nodes are settled so that no room takes a third player and two random joins meet.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "attack_support.h"
#include "cluster_support.h"

namespace roomtest {
namespace {

using platform::room::Lobby;
using platform::room::RoomOptions;

// The directory as a served cluster keeps it: Redis speaks TLS only and asks for a password.
constexpr char kRedisPassword[] = "cluster-rooms-7d41";

class ClusterRooms : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(redis_.ok()) << "redis-server did not start (scripts/setup installs it)";
        nodes_ = StartNodes(redis_.Url(), 3, {kRedisPassword, redis_.CaFile()});
    }

    std::unique_ptr<TestClient> Connected(int node, const std::string& version = kVersion) {
        auto c = std::make_unique<TestClient>();
        c->client.Connect(nodes_[node]->url(), kApp, version);
        EXPECT_TRUE(c->WaitForLine("connected"));
        return c;
    }

    RoomOptions CodeRoom(const std::string& code, bool open = true) {
        RoomOptions o;
        o.open = open;
        o.properties.Set("C0", Value(code));
        o.lobbyProperties = {"C0"};
        o.lobby = kSqlLobby;
        return o;
    }

    support::RedisProcess redis_{{}, {}, {kRedisPassword, true}};
    std::vector<std::unique_ptr<TestServer>> nodes_;
};

TEST_F(ClusterRooms, CodeRoomsMadeOnOneNodeAreListedAndJoinedFromTheOthers) {
    auto owner = Connected(0);
    owner->client.CreateRoom("4821", CodeRoom("4821"));
    ASSERT_TRUE(owner->WaitForLine("joined_room"));
    auto closed = Connected(2);
    closed->client.CreateRoom("5555", CodeRoom("5555", false));
    ASSERT_TRUE(closed->WaitForLine("joined_room"));

    // The name is taken in the whole cluster, not only on the node that holds it.
    auto rival = Connected(1);
    rival->client.CreateRoom("4821", CodeRoom("4821"));
    ASSERT_TRUE(rival->WaitForLine("create_failed room_name_taken"));

    auto guest = Connected(1);
    guest->client.GetRoomList(kSqlLobby, "C0 LIKE '%'");
    ASSERT_TRUE(guest->WaitForLine("room_list 2"));
    ASSERT_EQ(guest->heard.lastList[0].name, "4821");  // oldest first, over all nodes
    EXPECT_TRUE(guest->heard.lastList[0].open);
    EXPECT_EQ(guest->heard.lastList[0].playerCount, 1);
    EXPECT_EQ(guest->heard.lastList[0].properties.Find("C0")->AsString(), "4821");
    EXPECT_FALSE(guest->heard.lastList[1].open);

    guest->client.JoinRoom("5555");
    ASSERT_TRUE(guest->WaitForLine("join_failed room_closed"));
    guest->client.JoinRoom("9999");
    ASSERT_TRUE(guest->WaitForLine("join_failed room_not_found"));

    // Node 1 sends the guest to node 0, and the client follows by itself: the game hears one
    // "joined_room", no second "connected".
    guest->client.JoinRoom("4821");
    ASSERT_TRUE(WaitAll({owner.get(), guest.get()}, [&] {
        return guest->heard.Has("joined_room") && owner->heard.Has("entered 2");
    }));
    EXPECT_EQ(guest->heard.Count("connected"), 1);
    EXPECT_EQ(guest->client.RoomName(), "4821");
    EXPECT_EQ(guest->client.LocalActorNumber(), 2);
    EXPECT_EQ(guest->client.Players().size(), 2u);

    // The room is one room: a change from either side reaches both.
    PropertyTable move;
    move.Set("CardMoved", Value(12));
    guest->client.SetRoomProperties(move);
    ASSERT_TRUE(WaitAll({owner.get(), guest.get()}, [&] {
        return owner->heard.roomChanges.size() == 1 && guest->heard.roomChanges.size() == 1;
    }));

    // Full now, in every node's list and to every node's joiner.
    auto late = Connected(2);
    late->client.JoinRoom("4821");
    ASSERT_TRUE(late->WaitForLine("join_failed room_full"));
    late->client.GetRoomList(kSqlLobby, "C0 = '4821'");
    ASSERT_TRUE(late->WaitForLine("room_list 1"));
    EXPECT_EQ(late->heard.lastList[0].playerCount, 2);

    auto given =
        MetricValue(HttpGet(nodes_[1]->port(), "/metrics").body, "tarabel_redirects_given_total");
    auto taken =
        MetricValue(HttpGet(nodes_[0]->port(), "/metrics").body, "tarabel_redirects_taken_total");
    EXPECT_EQ(given, 1);
    EXPECT_EQ(taken, 1);
    auto metrics = HttpGet(nodes_[0]->port(), "/metrics").body;
    EXPECT_EQ(MetricValue(metrics, "tarabel_cluster_registered_rooms"), 1);
    EXPECT_EQ(MetricValue(metrics, "tarabel_cluster_redis_up"), 1);
}

TEST_F(ClusterRooms, RoomsLeaveTheLobbyWhenTheirLastPlayerGoes) {
    auto owner = Connected(0);
    owner->client.CreateRoom("1234", CodeRoom("1234"));
    ASSERT_TRUE(owner->WaitForLine("joined_room"));
    owner->client.LeaveRoom();
    ASSERT_TRUE(owner->WaitForLine("left_room"));
    auto other = Connected(1);
    ASSERT_TRUE(other->WaitFor([&] {
        other->heard.log.clear();
        other->client.GetRoomList(kSqlLobby, "");
        return other->WaitForLine("room_list 0", std::chrono::milliseconds(200));
    }));
    other->client.CreateRoom("1234", CodeRoom("1234"));
    EXPECT_TRUE(other->WaitForLine("joined_room"));
}

// The directory answers a create later than a single node would; what the client sent right
// after it waits for that answer, so it is handled in order, inside the new room.
TEST_F(ClusterRooms, MessagesSentWhileTheDirectoryAnswersAreHandledInOrder) {
    RawPeer raw(nodes_[0]->port());
    ASSERT_TRUE(raw.ok());
    raw.SendText(R"({"type":"connect","appId":"tarabel515","appVersion":"1.0.0"})");
    ASSERT_TRUE(raw.ReadType("connected"));
    // Redis holds its answer a moment (stopped, well within a call's time-out).
    redis_.Pause();
    raw.SendText(R"({"type":"create_room","name":"quick"})");
    raw.SendText(R"({"type":"set_room_properties","properties":{"k":{"i":1}}})");
    raw.SendText(R"({"type":"leave_room"})");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    redis_.Resume();
    std::vector<std::string> types;
    while (auto m = raw.Read(std::chrono::seconds(2))) {
        types.push_back((*m)["type"].get<std::string>());
        if (types.back() == "left_room") break;
    }
    EXPECT_EQ(types,
              (std::vector<std::string>{"joined_room", "room_properties_changed", "left_room"}));
}

// A random join that meets nobody gets a room made for it on its node, at once in the
// directory: the next random join, on any node, comes into it.
TEST_F(ClusterRooms, ARandomJoinThatMeetsNobodyGetsARoomTheNextOneFinds) {
    auto first = Connected(0);
    first->client.JoinRandomRoom();
    ASSERT_TRUE(first->WaitForLine("joined_room"));
    EXPECT_TRUE(first->client.IsMaster());
    EXPECT_EQ(first->heard.Count("random_failed"), 0);
    auto second = Connected(2);
    second->client.JoinRandomRoom();
    ASSERT_TRUE(WaitAll({first.get(), second.get()}, [&] {
        return second->heard.Has("joined_room") && first->heard.Has("entered 2");
    }));
    EXPECT_EQ(second->client.RoomName(), first->client.RoomName());
    // A filtered random join does not wait nor make rooms: it fails as on one node.
    auto picky = Connected(1);
    picky->client.JoinRandomRoom({}, "C0 = 'x'");
    EXPECT_TRUE(picky->WaitForLine("random_failed no_match_found"));
}

// A client that goes while the directory makes its random room leaves no entry behind: the
// next random join, on another node, gets a room of its own, not a redirect to a room that
// is never made.
TEST_F(ClusterRooms, ARandomJoinThatGoesBeforeItsRoomIsMadeLeavesNoEntry) {
    {
        RawPeer raw(nodes_[0]->port());
        ASSERT_TRUE(raw.ok());
        raw.SendText(R"({"type":"connect","appId":"tarabel515","appVersion":"1.0.0"})");
        ASSERT_TRUE(raw.ReadType("connected"));
        // Redis holds its answer (well within a call's time-out) until the client has gone.
        redis_.Pause();
        raw.SendText(R"({"type":"join_random_room"})");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    redis_.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto registered = [&] {
        return MetricValue(HttpGet(nodes_[0]->port(), "/metrics").body,
                           "tarabel_cluster_registered_rooms");
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (registered() != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(registered(), 0);
    auto next = Connected(1);
    next->client.JoinRandomRoom();
    ASSERT_TRUE(next->WaitFor(
        [&] { return next->heard.Has("joined_room") || next->heard.Count("random_failed"); }));
    EXPECT_EQ(next->heard.Count("random_failed"), 0);
    EXPECT_TRUE(next->client.IsMaster());
    EXPECT_EQ(next->client.Players().size(), 1u);
}

// Two clients on two nodes take the last seat of a room at once: exactly one gets it.
TEST_F(ClusterRooms, TheLastSeatGoesToExactlyOneOfTwoNodes) {
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string version = "seat-" + std::to_string(round);
        int home = round % 3;
        auto owner = Connected(home, version);
        owner->client.CreateRoom("last-seat", {});
        ASSERT_TRUE(owner->WaitForLine("joined_room"));
        // Half the rounds race a client of the room's own node against another's.
        auto a = Connected((home + 1) % 3, version);
        auto b = Connected(round % 2 ? home : (home + 2) % 3, version);
        a->client.JoinRoom("last-seat");
        b->client.JoinRoom("last-seat");
        auto settled = [](TestClient& c) {
            return c.heard.Has("joined_room") || c.heard.Count("join_failed") > 0;
        };
        ASSERT_TRUE(WaitAll({owner.get(), a.get(), b.get()}, [&] {
            return settled(*a) && settled(*b) && owner->heard.Has("entered 2");
        }));
        EXPECT_EQ(a->heard.Has("joined_room") + b->heard.Has("joined_room"), 1);
        TestClient& loser = a->heard.Has("joined_room") ? *b : *a;
        EXPECT_TRUE(loser.heard.Has("join_failed room_full"));
        EXPECT_EQ(owner->client.Players().size(), 2u);
    }
}

// Two random joins on two nodes with no room to find, asked within 100 ms of each other, end
// in one room of two. Each client does what the game does: a failed random join makes a room.
TEST_F(ClusterRooms, TwoRandomJoinsOnTwoNodesMeetInOneRoom) {
    std::mt19937 rng(515);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string version = "meet-" + std::to_string(round);
        auto a = Connected(round % 3, version);
        auto b = Connected((round + 1) % 3, version);
        for (TestClient* c : {a.get(), b.get()}) {
            c->heard.onAny = [c](const std::string& line) {
                if (line.rfind("random_failed", 0) == 0) c->client.CreateRoom("", {});
            };
        }
        a->client.JoinRandomRoom();
        // Most rounds ask at once; every fifth lets up to 100 ms pass in between.
        if (round % 5 == 0) {
            int gap = std::uniform_int_distribution<int>(0, 100)(rng);
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(gap);
            WaitAll({a.get()}, [&] { return std::chrono::steady_clock::now() >= until; });
        }
        b->client.JoinRandomRoom();
        ASSERT_TRUE(WaitAll(
            {a.get(), b.get()},
            [&] { return a->client.Players().size() == 2 && b->client.Players().size() == 2; }))
            << "a: " << a->client.Players().size() << " players, b: " << b->client.Players().size();
        EXPECT_EQ(a->client.RoomName(), b->client.RoomName());
        EXPECT_NE(a->client.IsMaster(), b->client.IsMaster());
    }
}

}  // namespace
}  // namespace roomtest

namespace roomtest {
namespace {

// A client sent to another node after a random join, whose kept seat ran out and was taken
// before it came, hears a failed random join (the game then makes a room), not a failed join
// by name, and not a second "connected".
TEST(ClusterRedirect, ARandomJoinWhoseKeptSeatIsGoneFailsAsARandomJoin) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    auto config = NodeConfig(redis.Url());
    config.cluster.seatKept = std::chrono::milliseconds(1);
    TestServer a(config), b(config);
    TestClient owner, seeker, rival;
    ASSERT_TRUE(owner.ConnectTo(b));
    owner.client.CreateRoom("r", {});
    ASSERT_TRUE(owner.WaitForLine("joined_room"));
    ASSERT_TRUE(seeker.ConnectTo(a));
    seeker.client.JoinRandomRoom();
    // The redirect waits unread in the seeker's queue while the rival takes the seat.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(rival.ConnectTo(b));
    rival.client.JoinRoom("r");
    ASSERT_TRUE(rival.WaitForLine("joined_room"));
    ASSERT_TRUE(seeker.WaitFor([&] { return seeker.heard.Count("random_failed") == 1; }));
    EXPECT_TRUE(seeker.heard.Has("random_failed room_full"));
    EXPECT_EQ(seeker.heard.Count("join_failed"), 0);
    EXPECT_EQ(seeker.heard.Count("connected"), 1);
    EXPECT_TRUE(seeker.client.IsConnected());  // on node b now, free to make a room there
}

}  // namespace
}  // namespace roomtest
