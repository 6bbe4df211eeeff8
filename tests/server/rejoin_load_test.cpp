// A thousand rooms whose guests all drop at once while their owners play on, against the real
// server binary: every guest comes back within the grace time with every move it missed, in
// order, exactly once, and the rooms go on.
#include <gtest/gtest.h>

#include <thread>

#include "attack_support.h"
#include "platform/room/room_network.h"
#include "test_support.h"

namespace roomtest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRooms = 1000;
constexpr int kMissed = 3;  // moves each owner makes while its guest is away

std::vector<int> Numbers(const TestClient& c) {
    std::vector<int> out;
    for (const auto& ch : c.heard.roomChanges) {
        if (const Value* v = ch.changes.Find("n")) out.push_back(v->AsInt());
    }
    return out;
}

class Crowd {
  public:
    explicit Crowd(int rooms) : network_(std::make_shared<platform::room::RoomNetwork>(4)) {
        platform::room::RoomClientOptions options;
        options.network = network_;
        for (int i = 0; i < rooms; ++i) {
            owners.push_back(std::make_unique<TestClient>(options));
            guests.push_back(std::make_unique<TestClient>(options));
        }
    }
    // Polls everyone until `done` holds for every room, or the time is up.
    bool Until(const std::function<bool(TestClient& owner, TestClient& guest)>& done,
               std::chrono::seconds limit = std::chrono::seconds(30)) {
        auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            bool all = true;
            for (std::size_t i = 0; i < owners.size(); ++i) {
                owners[i]->client.Poll();
                guests[i]->client.Poll();
                all = all && done(*owners[i], *guests[i]);
            }
            if (all) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // How many rooms do not meet `done` (for a failure message).
    int Missing(const std::function<bool(TestClient& owner, TestClient& guest)>& done) {
        int n = 0;
        for (std::size_t i = 0; i < owners.size(); ++i) n += !done(*owners[i], *guests[i]);
        return n;
    }

    std::vector<std::unique_ptr<TestClient>> owners, guests;

  private:
    std::shared_ptr<platform::room::RoomNetwork> network_;
};

TEST(RejoinLoad, AThousandRoomsDropAndComeBackAtOnceWithNothingLost) {
    ServerChild server({"--rejoin-grace", "20", "--max-pending-per-address", "100000",
                        "--messages-per-second", "1000", "--message-burst", "1000",
                        "--connect-timeout", "60", "--connect-timeout-full", "60"},
                       0);
    ASSERT_TRUE(server.ok());
    Crowd crowd(kRooms);
    for (int i = 0; i < kRooms; ++i) {
        crowd.owners[i]->client.Connect(server.url(), kApp, kVersion);
        crowd.guests[i]->client.Connect(server.url(), kApp, kVersion);
    }
    auto connected = [](TestClient& o, TestClient& g) {
        return o.client.IsConnected() && g.client.IsConnected();
    };
    ASSERT_TRUE(crowd.Until(connected)) << crowd.Missing(connected) << " rooms not connected";
    for (int i = 0; i < kRooms; ++i)
        crowd.owners[i]->client.CreateRoom("load-" + std::to_string(i), {});
    ASSERT_TRUE(crowd.Until([](TestClient& o, TestClient&) { return o.client.InRoom(); }));
    for (int i = 0; i < kRooms; ++i) crowd.guests[i]->client.JoinRoom("load-" + std::to_string(i));
    auto paired = [](TestClient& o, TestClient& g) {
        return g.client.InRoom() && o.heard.Has("entered 2");
    };
    ASSERT_TRUE(crowd.Until(paired)) << crowd.Missing(paired) << " rooms not paired";

    // Every guest's network goes at once; the owners see them inactive and play on.
    auto start = Clock::now();
    for (auto& g : crowd.guests) {
        g->client.SetReconnectBlocked(true);
        g->client.CutConnection();
    }
    auto away = [](TestClient& o, TestClient& g) {
        return g.client.IsReconnecting() && o.heard.Has("inactive 2");
    };
    ASSERT_TRUE(crowd.Until(away)) << crowd.Missing(away) << " drops not seen";
    for (auto& o : crowd.owners) {
        for (int n = 0; n < kMissed; ++n)
            ASSERT_TRUE(o->client.SetRoomProperties({{"n", Value(n)}}));
    }
    for (auto& g : crowd.guests) g->client.SetReconnectBlocked(false);
    auto back = [](TestClient& o, TestClient& g) {
        return g.heard.Has("reconnected") && o.heard.Has("active 2");
    };
    ASSERT_TRUE(crowd.Until(back)) << crowd.Missing(back) << " guests not back";
    double took = std::chrono::duration<double>(Clock::now() - start).count();

    const std::vector<int> missed{0, 1, 2};
    int wrong = 0;
    for (auto& g : crowd.guests) wrong += Numbers(*g) != missed;
    EXPECT_EQ(wrong, 0) << "guests whose missed moves were lost, doubled or out of order";

    // And the rooms go on: each guest's next move reaches its owner.
    for (auto& g : crowd.guests) ASSERT_TRUE(g->client.SetRoomProperties({{"n", Value(kMissed)}}));
    auto onward = [](TestClient& o, TestClient&) { return Numbers(o).size() == kMissed + 1; };
    ASSERT_TRUE(crowd.Until(onward)) << crowd.Missing(onward) << " owners did not hear the guest";
    int lost = 0;
    for (auto& o : crowd.owners) lost += Numbers(*o) != std::vector<int>{0, 1, 2, 3};
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(MetricValue(server.Metrics(), "tarabel_rejoins_total"), kRooms);
    std::printf("%d rooms dropped and came back in %.2f s\n", kRooms, took);
}

}  // namespace
}  // namespace roomtest
