// The other device's moves replayed on this table, through the real room service: the places
// both tables end with after a move that reshapes the table, and the first moves of a rematch
// that arrive before this device has started it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "app/online_command.h"
#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"

namespace online_test {
namespace {

class MoveReplayTest : public OnlineTest {
  protected:
    bool BothIdle() const { return owner->human.Idle() && guest->human.Idle(); }

    // Lays the card on both tables at once, without a move (nothing is sent): `guestSide`
    // names the guest's own place, the owner's table gets its mirror.
    void Lay(int32_t id, bool meld) {
        Dealer& o = owner->h->game.dealer();
        Dealer& g = guest->h->game.dealer();
        o.EnemyHand->AddCard(owner->h->game.deck().GetCardWithID(id));
        g.PlayerHand->AddCard(guest->h->game.deck().GetCardWithID(id));
        if (!meld) return;
        o.EnemyMeld1->AddCard(owner->h->game.deck().GetCardWithID(id));
        g.PlayerMeld1->AddCard(guest->h->game.deck().GetCardWithID(id));
        o.EnemyMeld1->cardInSlotMeldBy = MeldBy::Suit;
        g.PlayerMeld1->cardInSlotMeldBy = MeldBy::Suit;
    }

    // Only the guest runs (the owner's device is stopped, as a suspended one is), paced as
    // Step paces both.
    void StepGuestOnly(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) {
            guest->h->engine.Step(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::duration<double>(1 / 60.0 / speed));
        }
    }
};

// The guest lays the seventh card of a run on its own meld: it splits the meld as its own, and
// the owner, replaying the move, splits it alike and leaves the card where the split put it.
TEST_F(MoveReplayTest, AMeldThatGrowsTooLongSplitsAlikeOnBothTables) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil(
        [&] {
            return guest->state() == GameState::PlayersTurn &&
                   owner->state() == GameState::EnemysTurn && BothIdle();
        },
        120))
        << owner->Tail() << "----\n"
        << guest->Tail();
    guest->h->game.aiPlayer().Abort();
    ASSERT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false));
    // One suit's ranks 1 to 6 on the guest's first meld, rank 7 in its hand.
    for (int32_t id = 1; id <= 7; ++id) Lay(id, id < 7);
    ASSERT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false));

    Dealer& g = guest->h->game.dealer();
    g.ForceMove(*guest->h->game.deck().GetCardWithID(7), *g.PlayerMeld1, MoveOrigin::Touch);
    ASSERT_EQ(g.PlayerMeld1->Count() + g.PlayerMeld2->Count(), 7);
    ASSERT_GT(g.PlayerMeld2->Count(), 0) << "the guest split its meld";
    Card& seventh = *owner->h->game.deck().GetCardWithID(7);
    ASSERT_TRUE(StepUntil(
        [&] { return seventh.parentSlot != owner->h->game.dealer().EnemyHand && BothIdle(); },
        10));
    StepUntil([] { return false; }, 1);  // a late second drop would have come by now
    EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false))
        << owner->Tail() << "----\n"
        << guest->Tail();
}

// Both want a rematch; the guest starts the next game at once and gives its swap card while
// the owner's device is stopped. The owner then hears both wishes and the card in one go,
// before its own rematch has started: the card waits for the deal and both play on.
TEST_F(MoveReplayTest, TheNextGamesFirstMoveThatComesBeforeTheRematchStartsIsKept) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60)) << owner->Tail() << "----\n"
                                                                    << guest->Tail();
    for (Side* s : {owner.get(), guest.get()}) {
        ASSERT_TRUE(StepUntil([&] { return s->h->game.buttonsManagerPlaying().RematchDialogUp(); },
                              10));
    }
    owner->h->game.buttonsManagerPlaying().PlayerWantRematch();
    ASSERT_TRUE(StepUntil([&] { return owner->net.PlayersReadyToRematchCount == 1; }, 5));
    guest->h->game.buttonsManagerPlaying().PlayerWantRematch();
    StepGuestOnly([&] { return guest->h->game.dealer().Swap->Count() > 0; }, 60);
    ASSERT_GT(guest->h->game.dealer().Swap->Count(), 0) << guest->Tail();

    EXPECT_TRUE(StepUntil(
        [&] { return IsDuringATurn(owner->state()) && IsDuringATurn(guest->state()); }, 60))
        << owner->Tail() << "----\n"
        << guest->Tail();
}

}  // namespace
}  // namespace online_test
