// A rejoin in a cluster: the guest that was redirected to the node holding its room comes back
// to that node, not to the one it first asked, and its held seat stays taken for every node.
#include <gtest/gtest.h>

#include "cluster_support.h"

namespace roomtest {
namespace {

roomserver::ServerConfig HoldingNode(const std::string& redisUrl) {
    auto c = NodeConfig(redisUrl);
    c.limits.rejoinGrace = std::chrono::milliseconds(5000);
    return c;
}

TEST(RejoinCluster, ARedirectedGuestComesBackToTheNodeThatHoldsItsRoom) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    TestServer home(HoldingNode(redis.Url())), other(HoldingNode(redis.Url()));
    TestClient owner, guest;
    ASSERT_TRUE(owner.ConnectTo(home));
    owner.client.CreateRoom("5151", {});
    ASSERT_TRUE(owner.WaitForLine("joined_room"));
    ASSERT_TRUE(guest.ConnectTo(other));
    guest.client.JoinRoom("5151");  // answered with a redirect to `home`
    ASSERT_TRUE(WaitAll({&owner, &guest},
                        [&] { return guest.client.InRoom() && owner.heard.Has("entered 2"); }));
    EXPECT_EQ(home.server().metrics().redirectsTaken.load(), 1u);

    guest.client.SetReconnectBlocked(true);
    guest.client.CutConnection();
    ASSERT_TRUE(owner.WaitForLine("inactive 2"));
    // The held seat is taken on every node: a newcomer at the other node finds the room full.
    TestClient third;
    ASSERT_TRUE(third.ConnectTo(other));
    third.client.JoinRoom("5151");
    ASSERT_TRUE(third.WaitForLine("join_failed room_full", std::chrono::seconds(3)))
        << (third.heard.log.empty() ? "" : third.heard.log.back());

    ASSERT_TRUE(owner.client.SetRoomProperties({{"n", Value(1)}}));
    guest.client.SetReconnectBlocked(false);
    ASSERT_TRUE(WaitAll({&owner, &guest}, [&] {
        return guest.heard.Has("reconnected") && owner.heard.Has("active 2");
    }));
    EXPECT_EQ(home.server().metrics().rejoinsAccepted.load(), 1u);
    EXPECT_EQ(other.server().metrics().rejoinsAccepted.load(), 0u);
    ASSERT_EQ(guest.heard.roomChanges.size(), 1u);
    EXPECT_EQ(guest.heard.roomChanges[0].changes.Find("n")->AsInt(), 1);
    EXPECT_EQ(guest.heard.Count("connected"), 1);
}

}  // namespace
}  // namespace roomtest
