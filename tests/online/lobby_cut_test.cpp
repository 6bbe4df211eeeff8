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

// A room whose creator waited alone holds no seat for it: the way back is refused, and the
// creator makes its room again (with the code it showed) rather than give up while the other
// player comes to meet it.
TEST_F(LobbyCutTest, ALockCutWhileWaitingAloneMakesItsRoomAgainAndMeetsTheKey) {
    ASSERT_NO_FATAL_FAILURE(OpenCodeRoom());
    const std::string code = guest->net.currentRoomKey;
    owner->net.room().CutConnection();
    ASSERT_TRUE(StepUntil([&] { return owner->Logged("trying again (1 of"); }, 30))
        << owner->Tail();
    ASSERT_TRUE(StepUntil([&] { return owner->net.room().InRoom(); }, 30)) << owner->Tail();
    EXPECT_EQ(owner->net.roomNumber, code);

    guest->net.Connect(ConnectMode::Key);
    EXPECT_TRUE(StepUntil([&] { return owner->InOnlineGame() && guest->InOnlineGame(); }, 60))
        << owner->Tail() << "----\n"
        << guest->Tail();
    EXPECT_FALSE(owner->net.failure.has_value());
}

}  // namespace
}  // namespace online_test
