// The next game's stock order comes from the room owner alone: two rematch wishes made at the
// same moment on both devices still deal one and the same stock on both tables.
#include "app/online_command.h"
#include "online/messages.h"
#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"

namespace online_test {
namespace {

class RematchOrderTest : public OnlineTest {
  protected:
    // Both play the first game to its end and wish a rematch at once, and the next deal starts.
    void RematchAtOnce() {
        ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60)) << owner->Tail() << "----\n"
                                                                        << guest->Tail();
        for (Side* s : {owner.get(), guest.get()}) {
            ASSERT_TRUE(StepUntil(
                [&] { return s->h->game.buttonsManagerPlaying().RematchDialogUp(); }, 10));
        }
        owner->h->game.buttonsManagerPlaying().PlayerWantRematch();
        guest->h->game.buttonsManagerPlaying().PlayerWantRematch();
        ASSERT_TRUE(StepUntil(
            [&] { return IsDuringATurn(owner->state()) && IsDuringATurn(guest->state()); }, 60))
            << owner->Tail() << "----\n"
            << guest->Tail();
    }
};

TEST_F(RematchOrderTest, WishesMadeAtOnceDealTheOwnersOrderOnBothTables) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    ASSERT_NO_FATAL_FAILURE(RematchAtOnce());
    EXPECT_FALSE(guest->Logged("SHUFFLED Online Cards")) << "the guest wrote an order";
    EXPECT_EQ(guest->link.shuffledOnlineCards(), owner->link.shuffledOnlineCards());
    EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false))
        << owner->Tail() << "----\n"
        << guest->Tail();
}

// The guest's whole copy of the room (sent as it enters, with the first order in it) may reach
// the owner late over a slow network, after the owner's deal spent that order: the rematch
// still deals a new stock, the same on both tables.
TEST_F(RematchOrderTest, AnOrderAlreadyDealtThatTurnsUpAgainIsNotDealtAgain) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    ASSERT_TRUE(StepUntil([&] { return IsDuringATurn(owner->state()); }, 60));
    const std::vector<int32_t> first = owner->link.shuffledOnlineCards();
    guest->net.SendRoomProperties({{online::keys::ShuffledCardsIDs, platform::room::Value(first)}});
    ASSERT_NO_FATAL_FAILURE(RematchAtOnce());
    EXPECT_NE(owner->link.shuffledOnlineCards(), first);
    EXPECT_EQ(guest->link.shuffledOnlineCards(), owner->link.shuffledOnlineCards());
    EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false));
}

}  // namespace
}  // namespace online_test
