// Many random joins at the same moment, on one server and across two nodes: every client ends
// in a room of two, never alone in a room of one while another waits alone elsewhere.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "cluster_support.h"

namespace roomtest {
namespace {

constexpr int kClients = 20;

// Connects `kClients` clients (round robin over `urls`), then has all of them ask for a random
// room in one burst and waits until each one is in a room with a partner.
void ExpectRandomJoinsPairUp(const std::vector<std::string>& urls) {
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto c = std::make_unique<TestClient>();
        c->client.Connect(urls[i % urls.size()], kApp, kVersion);
        clients.push_back(std::move(c));
    }
    for (auto& c : clients) ASSERT_TRUE(c->WaitForLine("connected"));
    for (auto& c : clients) c->client.JoinRandomRoom();

    auto paired = [&] {
        for (auto& c : clients)
            if (!c->client.InRoom() || c->client.Players().size() != 2) return false;
        return true;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!paired() && std::chrono::steady_clock::now() < deadline) {
        for (auto& c : clients) c->client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    std::map<std::string, int> rooms;
    for (auto& c : clients) {
        EXPECT_EQ(c->heard.Count("random_failed"), 0);
        if (c->client.InRoom()) ++rooms[c->client.RoomName()];
    }
    EXPECT_EQ(rooms.size(), static_cast<std::size_t>(kClients / 2));
    for (const auto& [name, players] : rooms) EXPECT_EQ(players, 2) << name;
    EXPECT_TRUE(paired());
}

TEST(RandomMeeting, TwentyJoinsAtOnceOnOneServerMakeTenRoomsOfTwo) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        support::ServerProcess server({"--messages-per-second", "1000", "--message-burst", "1000"});
        ASSERT_TRUE(server.ok());
        ExpectRandomJoinsPairUp({server.RoomsUrl()});
    }
}

TEST(RandomMeeting, TwentyJoinsAtOnceOnTwoNodesMakeTenRoomsOfTwo) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        support::ServerProcess first(NodeArgs(redis.Url())), second(NodeArgs(redis.Url()));
        ASSERT_TRUE(first.ok() && second.ok());
        ExpectRandomJoinsPairUp({first.RoomsUrl(), second.RoomsUrl()});
    }
}

}  // namespace
}  // namespace roomtest
