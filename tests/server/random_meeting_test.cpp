// Many random joins at the same moment, on one server and across two nodes: every client ends
// in a room of two, never alone in a room of one while another waits alone elsewhere. Each
// test runs many rounds, each in a realm of its own (its own app version), so that a race
// which loses one meeting in a few dozen shows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "cluster_support.h"

namespace roomtest {
namespace {

constexpr int kClients = 20;
constexpr int kRounds = 50;

// Connects `kClients` clients, client i to urls[node(i)], then has all of them ask for a random
// room in one burst and waits until each one is in a room with a partner.
template <class Node>
void ExpectRandomJoinsPairUp(const std::vector<std::string>& urls, const std::string& version,
                             Node node) {
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto c = std::make_unique<TestClient>();
        c->client.Connect(urls[node(i)], kApp, version);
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

    std::map<std::string, int> rooms;  // clients in each room, as the clients see it
    for (int i = 0; i < kClients; ++i) {
        TestClient& c = *clients[i];
        std::string heard;
        for (const std::string& line : c.heard.log) heard += " | " + line;
        EXPECT_EQ(c.heard.Count("random_failed"), 0) << "client " << i << " heard" << heard;
        if (c.client.InRoom()) ++rooms[c.client.RoomName()];
    }
    EXPECT_EQ(rooms.size(), static_cast<std::size_t>(kClients / 2));
    for (const auto& [name, players] : rooms) EXPECT_EQ(players, 2) << name;
    EXPECT_TRUE(paired());
}

TEST(RandomMeeting, TwentyJoinsAtOnceOnOneServerMakeTenRoomsOfTwo) {
    support::ServerProcess server({"--messages-per-second", "1000", "--message-burst", "1000"});
    ASSERT_TRUE(server.ok());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectRandomJoinsPairUp({server.RoomsUrl()}, "one-" + std::to_string(round),
                                [](int) { return 0; });
        if (HasFatalFailure()) return;
    }
}

// Even rounds put ten clients on each node; odd rounds put each client on a node at random.
TEST(RandomMeeting, TwentyJoinsAtOnceOnTwoNodesMakeTenRoomsOfTwo) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    support::ServerProcess first(NodeArgs(redis.Url())), second(NodeArgs(redis.Url()));
    ASSERT_TRUE(first.ok() && second.ok());
    std::mt19937 rng(2023);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<int> nodes(kClients);
        for (int i = 0; i < kClients; ++i)
            nodes[i] = round % 2 ? std::uniform_int_distribution<int>(0, 1)(rng) : i % 2;
        ExpectRandomJoinsPairUp({first.RoomsUrl(), second.RoomsUrl()},
                                "two-" + std::to_string(round), [&](int i) { return nodes[i]; });
        if (HasFatalFailure()) return;
    }
}

// Two joins on two nodes, the second asked some time after the first: whatever the gap, the
// second comes into the first one's room and neither hears a failure. Gaps around a quarter
// second are where a join that waits a while for a partner gives up just as the partner asks.
TEST(RandomMeeting, TwoJoinsOnTwoNodesMeetWhateverTheGapBetweenThem) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    support::ServerProcess first(NodeArgs(redis.Url())), second(NodeArgs(redis.Url()));
    ASSERT_TRUE(first.ok() && second.ok());
    const int kGapsMs[] = {0, 1, 10, 100, 200, 230, 240, 245, 248, 250, 252, 255, 260, 270, 300};
    int round = 0;
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (int gap : kGapsMs) {
            SCOPED_TRACE("gap " + std::to_string(gap) + " ms, repeat " + std::to_string(repeat));
            std::string version = "gap-" + std::to_string(round++);
            TestClient a, b;
            a.client.Connect(first.RoomsUrl(), kApp, version);
            b.client.Connect(second.RoomsUrl(), kApp, version);
            ASSERT_TRUE(WaitAll(
                {&a, &b}, [&] { return a.heard.Has("connected") && b.heard.Has("connected"); }));
            a.client.JoinRandomRoom();
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(gap);
            WaitAll({&a, &b}, [&] { return std::chrono::steady_clock::now() >= until; });
            b.client.JoinRandomRoom();
            EXPECT_TRUE(WaitAll(
                {&a, &b},
                [&] { return a.client.Players().size() == 2 && b.client.Players().size() == 2; }))
                << "a: " << a.client.Players().size() << ", b: " << b.client.Players().size();
            EXPECT_EQ(a.heard.Count("random_failed") + b.heard.Count("random_failed"), 0);
            EXPECT_EQ(a.client.RoomName(), b.client.RoomName());
        }
    }
}

}  // namespace
}  // namespace roomtest
