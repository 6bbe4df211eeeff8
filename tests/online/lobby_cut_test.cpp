// A connection cut in the lobby, before the join: the player who lost it connects again and
// the meeting happens, instead of one side giving up while the other waits for good.
#include "online_fixture.h"

namespace online_test {
namespace {

class LobbyCutTest : public OnlineTest {};

TEST_F(LobbyCutTest, AKeyCutBeforeItsJoinConnectsAgainAndMeetsTheLock) {
    ASSERT_NO_FATAL_FAILURE(OpenCodeRoom());

    // The code is typed; the connection dies as soon as it is there, before the join.
    guest->net.Connect(ConnectMode::Key);
    ASSERT_TRUE(StepUntil([&] { return guest->net.room().IsConnected(); }, 30));
    guest->net.room().CutConnection();

    EXPECT_TRUE(StepUntil([&] { return owner->InOnlineGame() && guest->InOnlineGame(); }, 60))
        << guest->Tail();
    EXPECT_FALSE(guest->net.failure.has_value());
    EXPECT_TRUE(guest->Logged("The connection dropped before the meeting; trying again"));
}

}  // namespace
}  // namespace online_test
