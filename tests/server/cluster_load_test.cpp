// Many players on many nodes: clients that arrive at random nodes and ask for a random room
// pair up across the cluster, as quickly as on one node.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include "cluster_support.h"
#include "platform/room/room_network.h"

namespace roomtest {
namespace {

using Clock = std::chrono::steady_clock;

// How long a client may wait alone: until the next arrival, which takes its room at once,
// held in optimised builds; a sanitizer build runs several times slower and checks the pairing.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestAlone = 10.0;
#else
constexpr double kLongestAlone = 1.0;
#endif

TEST(ClusterLoad, SixHundredClientsOnThreeNodesPairUpIntoThreeHundredRooms) {
    support::RedisProcess redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start (scripts/setup installs it)";
    auto nodes = StartNodes(redis.Url(), 3);
    constexpr int kClients = 600;
    auto network = std::make_shared<platform::room::RoomNetwork>(4);

    struct Player {
        std::unique_ptr<TestClient> c;
        Clock::time_point startAt, aloneSince{};
        bool started = false;
        double aloneSeconds = 0;
    };
    std::vector<Player> players(kClients);
    std::mt19937 rng(17);
    auto t0 = Clock::now();
    for (int i = 0; i < kClients; ++i) {
        Player& p = players[i];
        platform::room::RoomClientOptions options;
        options.network = network;
        p.c = std::make_unique<TestClient>(options);
        // Arrivals spread over a second, each at a random node.
        p.startAt = t0 + std::chrono::microseconds(i * 1'000'000 / kClients);
        TestClient* c = p.c.get();
        c->heard.onAny = [c, &p](const std::string& line) {
            if (line == "connected") c->client.JoinRandomRoom();
            if (line.rfind("random_failed", 0) == 0) c->client.CreateRoom("", {});
            if (line == "joined_room" && c->client.Players().size() == 1)
                p.aloneSince = Clock::now();
            if (line.rfind("entered", 0) == 0 && p.aloneSince != Clock::time_point{})
                p.aloneSeconds = std::chrono::duration<double>(Clock::now() - p.aloneSince).count();
        };
    }
    std::uniform_int_distribution<int> anyNode(0, 2);
    auto paired = [&] {
        for (const Player& p : players) {
            if (p.c->client.Players().size() != 2) return false;
        }
        return true;
    };
    auto deadline = t0 + std::chrono::seconds(20);
    while (!paired() && Clock::now() < deadline) {
        for (Player& p : players) {
            if (!p.started && Clock::now() >= p.startAt) {
                p.started = true;
                p.c->client.Connect(nodes[anyNode(rng)]->url(), kApp, kVersion);
            }
            p.c->client.Poll();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(paired()) << [&] {
        int unconnected = 0, outside = 0, alone = 0;
        std::string last;
        for (const Player& p : players) {
            const auto& c = p.c->client;
            unconnected += !c.IsConnected();
            outside += c.IsConnected() && !c.InRoom();
            alone += c.InRoom() && c.Players().size() == 1;
            if (!c.InRoom() && !p.c->heard.log.empty()) last = p.c->heard.log.back();
        }
        return std::to_string(unconnected) + " not connected, " + std::to_string(outside) +
               " outside a room (last heard: " + last + "), " + std::to_string(alone) + " alone";
    }();

    std::set<std::string> rooms;
    double longestAlone = 0;
    for (const Player& p : players) {
        rooms.insert(p.c->client.RoomName());
        longestAlone = std::max(longestAlone, p.aloneSeconds);
    }
    EXPECT_EQ(rooms.size(), static_cast<std::size_t>(kClients / 2));
    EXPECT_LE(longestAlone, kLongestAlone) << [&] {
        std::string why;
        for (const Player& p : players) {
            if (p.aloneSeconds > 0.5)
                why += " alone " + std::to_string(p.aloneSeconds) + " s from " +
                       std::to_string(std::chrono::duration<double>(p.aloneSince - t0).count()) +
                       " s;";
        }
        return why;
    }();
    // Rooms live where they were made, so every node holds some of them.
    for (auto& node : nodes) EXPECT_GT(node->server().Counts().rooms, 0u);
}

}  // namespace
}  // namespace roomtest
