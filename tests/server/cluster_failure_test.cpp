// What a cluster does when a part of it fails: a node killed outright leaves every lobby by its
// heartbeat's end while the other nodes play on, and nodes that lose Redis keep their rooms,
// serve them alone, and bring them back into the directory once Redis is there again.
#include <gtest/gtest.h>

#include <thread>

#include "attack_support.h"
#include "cluster_support.h"

namespace roomtest {
namespace {

using Clock = std::chrono::steady_clock;
using platform::room::RoomOptions;

RoomOptions CodeRoom(const std::string& code) {
    RoomOptions o;
    o.properties.Set("C0", Value(code));
    o.lobbyProperties = {"C0"};
    o.lobby = kSqlLobby;
    return o;
}

// Owner and guest in code room `code`: the owner makes it on `ownerUrl`, the guest asks
// `guestUrl` for it.
void Pair(TestClient& owner, TestClient& guest, const std::string& ownerUrl,
          const std::string& guestUrl, const std::string& code) {
    owner.client.Connect(ownerUrl, kApp, kVersion);
    ASSERT_TRUE(owner.WaitForLine("connected"));
    owner.client.CreateRoom(code, CodeRoom(code));
    ASSERT_TRUE(owner.WaitForLine("joined_room"));
    guest.client.Connect(guestUrl, kApp, kVersion);
    ASSERT_TRUE(guest.WaitForLine("connected"));
    guest.client.JoinRoom(code);
    ASSERT_TRUE(WaitAll({&owner, &guest}, [&] {
        return guest.heard.Has("joined_room") && owner.heard.Has("entered 2");
    }));
}

// A change from `from` reaches `to`.
bool Plays(TestClient& from, TestClient& to, int card) {
    PropertyTable move;
    move.Set("CardMoved", Value(card));
    std::size_t before = to.heard.roomChanges.size();
    from.client.SetRoomProperties(move);
    return WaitAll({&from, &to}, [&] { return to.heard.roomChanges.size() > before; });
}

// The codes that `client` sees listed in the code-room lobby, asked until `want` or time out.
bool ListedCodes(TestClient& client, std::size_t want, std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        client.heard.log.clear();
        client.client.GetRoomList(kSqlLobby, "C0 LIKE '%'");
        if (client.WaitFor([&] { return client.heard.Count("room_list") > 0; }) &&
            client.heard.lastList.size() == want)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(ClusterFailure, AKilledNodesRoomsLeaveEveryLobbyWithinItsHeartbeatAndTheOthersPlayOn) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    support::ServerProcess doomed(NodeArgs(redis.Url()));
    ASSERT_TRUE(doomed.ok());
    TestServer survivor(NodeConfig(redis.Url()));

    TestClient a, b, c, d;
    Pair(a, b, doomed.RoomsUrl(), survivor.url(), "7777");  // b is sent to the doomed node
    Pair(c, d, survivor.url(), survivor.url(), "8888");
    TestClient watcher;
    ASSERT_TRUE(watcher.ConnectTo(survivor));
    ASSERT_TRUE(ListedCodes(watcher, 2, std::chrono::seconds(2)));

    doomed.Kill();
    auto killed = Clock::now();
    // Its players lose their connection, which the game treats as the opponent gone.
    ASSERT_TRUE(WaitAll({&a, &b}, [&] {
        return a.heard.Count("disconnected") == 1 && b.heard.Count("disconnected") == 1;
    }));
    ASSERT_TRUE(ListedCodes(watcher, 1, std::chrono::seconds(12)));
    EXPECT_LE(std::chrono::duration<double>(Clock::now() - killed).count(), 10.5);
    EXPECT_EQ(watcher.heard.lastList[0].name, "8888");
    EXPECT_TRUE(Plays(c, d, 3));
    EXPECT_TRUE(Plays(d, c, 4));
}

TEST(ClusterFailure, NodesThatLoseRedisKeepTheirRoomsAndPublishThemAgainWhenItReturns) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    auto config = NodeConfig(redis.Url());
    config.cluster.heartbeatTtl = std::chrono::milliseconds(2000);
    config.cluster.heartbeatEvery = std::chrono::milliseconds(300);
    TestServer a(config), b(config);

    TestClient owner, guest, waiting;
    Pair(owner, guest, a.url(), b.url(), "1111");  // the guest was sent to node a
    waiting.client.Connect(b.url(), kApp, kVersion);
    ASSERT_TRUE(waiting.WaitForLine("connected"));
    waiting.client.CreateRoom("2222", CodeRoom("2222"));
    ASSERT_TRUE(waiting.WaitForLine("joined_room"));

    redis.Kill();
    auto lost = Clock::now();
    auto up = [](const TestServer& s) {
        return MetricValue(HttpGet(s.port(), "/metrics").body, "tarabel_cluster_redis_up");
    };
    TestClient probe;
    ASSERT_TRUE(probe.WaitFor([&] { return up(a) == 0 && up(b) == 0; }));
    // Alone, a node still serves what it holds, and makes rooms for its own clients.
    EXPECT_TRUE(Plays(owner, guest, 5));
    EXPECT_EQ(HttpGet(a.port(), "/healthz").status, 200);
    ASSERT_TRUE(probe.ConnectTo(a));
    ASSERT_TRUE(ListedCodes(probe, 1, std::chrono::seconds(2)));  // only its own room
    // Past a heartbeat's life alone, the node says it is not healthy.
    ASSERT_TRUE(probe.WaitFor([&] { return HttpGet(a.port(), "/healthz").status == 503; },
                              std::chrono::seconds(4)));
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - lost).count(), 2.0);

    ASSERT_TRUE(redis.Restart());  // empty: every entry must be published again
    ASSERT_TRUE(probe.WaitFor([&] { return up(a) == 1 && up(b) == 1; }, std::chrono::seconds(8)));
    EXPECT_EQ(HttpGet(a.port(), "/healthz").status, 200);
    ASSERT_TRUE(ListedCodes(probe, 2, std::chrono::seconds(2)));
    EXPECT_TRUE(Plays(guest, owner, 6));

    // The room that waited on node b is found from node a again, and joined there.
    TestClient late;
    late.client.Connect(a.url(), kApp, kVersion);
    ASSERT_TRUE(late.WaitForLine("connected"));
    late.client.JoinRoom("2222");
    ASSERT_TRUE(WaitAll({&late, &waiting}, [&] {
        return late.heard.Has("joined_room") && waiting.heard.Has("entered 2");
    }));
}

// Redis silent for a while, its data kept: a room that ended meanwhile must not come back.
TEST(ClusterFailure, ARoomThatEndedWhileRedisWasSilentLeavesTheLobbyOnceItAnswers) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    auto config = NodeConfig(redis.Url());
    config.cluster.heartbeatEvery = std::chrono::milliseconds(200);
    TestServer a(config), b(config);
    TestClient owner, keeper, watcher;
    ASSERT_TRUE(owner.ConnectTo(a));
    owner.client.CreateRoom("3333", CodeRoom("3333"));
    ASSERT_TRUE(owner.WaitForLine("joined_room"));
    ASSERT_TRUE(keeper.ConnectTo(a));
    keeper.client.CreateRoom("4444", CodeRoom("4444"));
    ASSERT_TRUE(keeper.WaitForLine("joined_room"));
    ASSERT_TRUE(watcher.ConnectTo(b));
    ASSERT_TRUE(ListedCodes(watcher, 2, std::chrono::seconds(2)));

    redis.Pause();
    auto up = [&] {
        return MetricValue(HttpGet(a.port(), "/metrics").body, "tarabel_cluster_redis_up");
    };
    ASSERT_TRUE(owner.WaitFor([&] { return up() == 0; }, std::chrono::seconds(4)));
    owner.client.LeaveRoom();
    ASSERT_TRUE(owner.WaitForLine("left_room"));
    redis.Resume();
    ASSERT_TRUE(owner.WaitFor([&] { return up() == 1; }, std::chrono::seconds(8)));
    ASSERT_TRUE(ListedCodes(watcher, 1, std::chrono::seconds(3)));
    EXPECT_EQ(watcher.heard.lastList[0].name, "4444");
}

}  // namespace
}  // namespace roomtest
