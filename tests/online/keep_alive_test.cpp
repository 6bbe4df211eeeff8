// A player waiting alone in its code room may wait as long as it likes: the room client's own
// ping counts as use, so the service's idle limit cuts only a client that never speaks.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/room/room_client.h"
#include "support/processes.h"

namespace online_test {
namespace {

using platform::room::ErrorCode;
using platform::room::RoomClient;
using platform::room::RoomClientOptions;

struct Watcher : platform::room::RoomListener {
    bool inRoom = false;
    ErrorCode lost = ErrorCode::None;
    void OnJoinedRoom() override { inRoom = true; }
    void OnDisconnected(ErrorCode code, const std::string&) override { lost = code; }
};

struct Waiter {
    explicit Waiter(int keepAliveMs) : client(RoomClientOptions{.keepAliveMs = keepAliveMs}) {
        client.SetListener(&watch);
    }
    RoomClient client;
    Watcher watch;
};

void PollFor(std::chrono::milliseconds time, std::initializer_list<Waiter*> waiters) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        for (Waiter* w : waiters) w->client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(KeepAlive, TheClientsPingKeepsAWaitingOwnerWhileASilentClientIsCut) {
    support::ServerProcess server({"--idle-timeout", "1"});
    ASSERT_TRUE(server.ok());
    Waiter pinging(250), silent(0);
    for (Waiter* w : {&pinging, &silent}) {
        ASSERT_TRUE(w->client.Connect(server.RoomsUrl(), "tarabel515", "1.0.0"));
    }
    PollFor(std::chrono::milliseconds(300), {&pinging, &silent});
    for (Waiter* w : {&pinging, &silent}) ASSERT_TRUE(w->client.CreateRoom("", {}));
    PollFor(std::chrono::milliseconds(3000), {&pinging, &silent});
    EXPECT_TRUE(pinging.watch.inRoom);
    EXPECT_EQ(pinging.watch.lost, ErrorCode::None);
    EXPECT_TRUE(pinging.client.InRoom());
    EXPECT_EQ(silent.watch.lost, ErrorCode::IdleTimeout);
}

}  // namespace
}  // namespace online_test
