// A thousand rooms in each of which one player (the guest in half of them, the owner in the
// others) drops at the same moment while the other plays on, against the real server binary:
// every one comes back within the grace time with every move it missed, in order, exactly
// once, and the rooms go on.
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
    bool Until(const std::function<bool(int room)>& done,
               std::chrono::seconds limit = std::chrono::seconds(30)) {
        auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            bool all = true;
            for (std::size_t i = 0; i < owners.size(); ++i) {
                owners[i]->client.Poll();
                guests[i]->client.Poll();
                all = all && done(static_cast<int>(i));
            }
            if (all) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // How many rooms do not meet `done` (for a failure message).
    int Missing(const std::function<bool(int room)>& done) {
        int n = 0;
        for (std::size_t i = 0; i < owners.size(); ++i) n += !done(static_cast<int>(i));
        return n;
    }
    // In even rooms the guest drops, in odd ones the owner (the master).
    TestClient& Away(int room) { return room % 2 ? *owners[room] : *guests[room]; }
    TestClient& Stays(int room) { return room % 2 ? *guests[room] : *owners[room]; }
    static std::string AwayActor(int room) { return room % 2 ? "1" : "2"; }

    std::vector<std::unique_ptr<TestClient>> owners, guests;

  private:
    std::shared_ptr<platform::room::RoomNetwork> network_;
};

TEST(RejoinLoad, AThousandRoomsDropAndComeBackAtOnceWithNothingLost) {
    support::ServerProcess server({"--rejoin-grace", "20", "--max-pending-per-address", "100000",
                                   "--messages-per-second", "1000", "--message-burst", "1000",
                                   "--connect-timeout", "60", "--connect-timeout-full", "60"});
    ASSERT_TRUE(server.ok());
    Crowd crowd(kRooms);
    for (int i = 0; i < kRooms; ++i) {
        crowd.owners[i]->client.Connect(server.RoomsUrl(), kApp, kVersion);
        crowd.guests[i]->client.Connect(server.RoomsUrl(), kApp, kVersion);
    }
    auto connected = [&](int i) {
        return crowd.owners[i]->client.IsConnected() && crowd.guests[i]->client.IsConnected();
    };
    ASSERT_TRUE(crowd.Until(connected)) << crowd.Missing(connected) << " rooms not connected";
    for (int i = 0; i < kRooms; ++i)
        crowd.owners[i]->client.CreateRoom("load-" + std::to_string(i), {});
    ASSERT_TRUE(crowd.Until([&](int i) { return crowd.owners[i]->client.InRoom(); }));
    for (int i = 0; i < kRooms; ++i) crowd.guests[i]->client.JoinRoom("load-" + std::to_string(i));
    auto paired = [&](int i) {
        return crowd.guests[i]->client.InRoom() && crowd.owners[i]->heard.Has("entered 2");
    };
    ASSERT_TRUE(crowd.Until(paired)) << crowd.Missing(paired) << " rooms not paired";

    // One player's network in every room goes at once; the other sees it inactive, plays on.
    auto start = Clock::now();
    for (int i = 0; i < kRooms; ++i) {
        crowd.Away(i).client.SetReconnectBlocked(true);
        crowd.Away(i).client.CutConnection();
    }
    auto away = [&](int i) {
        return crowd.Away(i).client.IsReconnecting() &&
               crowd.Stays(i).heard.Has("inactive " + Crowd::AwayActor(i));
    };
    ASSERT_TRUE(crowd.Until(away)) << crowd.Missing(away) << " drops not seen";
    for (int i = 0; i < kRooms; ++i) {
        for (int n = 0; n < kMissed; ++n)
            ASSERT_TRUE(crowd.Stays(i).client.SetRoomProperties({{"n", Value(n)}}));
    }
    for (int i = 0; i < kRooms; ++i) crowd.Away(i).client.SetReconnectBlocked(false);
    auto back = [&](int i) {
        return crowd.Away(i).heard.Has("reconnected") &&
               crowd.Stays(i).heard.Has("active " + Crowd::AwayActor(i));
    };
    ASSERT_TRUE(crowd.Until(back)) << crowd.Missing(back) << " players not back";
    double took = std::chrono::duration<double>(Clock::now() - start).count();

    const std::vector<int> missed{0, 1, 2};
    int wrong = 0;
    for (int i = 0; i < kRooms; ++i) wrong += Numbers(crowd.Away(i)) != missed;
    EXPECT_EQ(wrong, 0) << "players whose missed moves were lost, doubled or out of order";

    // And the rooms go on: each returning player's next move reaches the other, and the
    // owners that dropped are still the masters.
    for (int i = 0; i < kRooms; ++i)
        ASSERT_TRUE(crowd.Away(i).client.SetRoomProperties({{"n", Value(kMissed)}}));
    auto onward = [&](int i) { return Numbers(crowd.Stays(i)).size() == kMissed + 1; };
    ASSERT_TRUE(crowd.Until(onward)) << crowd.Missing(onward) << " moves after the return lost";
    int lost = 0, masters = 0;
    for (int i = 0; i < kRooms; ++i) {
        lost += Numbers(crowd.Stays(i)) != std::vector<int>{0, 1, 2, 3};
        masters +=
            crowd.owners[i]->client.IsMaster() && crowd.guests[i]->client.MasterActorNumber() == 1;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(masters, kRooms);
    EXPECT_EQ(MetricValue(Metrics(server), "tarabel_rejoins_total"), kRooms);
    std::printf("%d rooms dropped and came back in %.2f s\n", kRooms, took);
}

}  // namespace
}  // namespace roomtest
