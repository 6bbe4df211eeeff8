// The device that stays while the other player's connection is down: its moves that arrive
// wait in the replay queue, and are replayed in order once it is back. The service's notices
// are handed to the game here as the room client would, so the moves can be seen waiting.
#include <gtest/gtest.h>

#include "app/online_command.h"
#include "online/connecting_screen.h"
#include "online_fixture.h"
#include "settings/language_manager.h"
#include "table/card_slot.h"
#include "table/dealer.h"

namespace online_test {
namespace {

bool Tinted(platform::Node& light, const platform::Color& c) {
    const platform::Color t = light.sprite->tint;
    return t.r == c.r && t.g == c.g && t.b == c.b;
}

TEST_F(OnlineTest, WhileTheOpponentIsAwayItsMovesWaitAndAreReplayedOnceItIsBack) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil(
        [&] {
            return owner->state() == GameState::PlayersTurn &&
                   guest->state() == GameState::EnemysTurn && guest->human.Idle();
        },
        30 * 60));
    const platform::room::Player* away =
        guest->net.room().FindPlayer(owner->net.room().LocalActorNumber());
    ASSERT_NE(away, nullptr);
    const platform::room::Player ana = *away;
    guest->net.OnPlayerInactive(ana);

    OnlineStatus& status = guest->link.status;
    std::string waiting = guest->h->game.languageManager().GetWord("_WAITING_FOR_");
    waiting.replace(waiting.find("{0}"), 3, "Ana");
    EXPECT_EQ(status.awayNotice().Find("Text")->text->text, waiting);
    EXPECT_TRUE(status.awayNotice().active());
    EXPECT_FALSE(status.touchBlocker().Blocking())
        << "the veil is for this device's own drop: here the opponent's moves wait";

    // The owner plays on; what reaches the guest waits.
    ASSERT_TRUE(StepUntil([&] { return !guest->human.CardQueue.empty(); }, 60)) << guest->Tail();
    StepUntil([] { return false; }, 2);
    EXPECT_FALSE(guest->human.HumanHandIsBusy);
    EXPECT_EQ(guest->human.HoldingCard, nullptr);
    EXPECT_FALSE(guest->human.CardQueue.empty());
    EXPECT_TRUE(Tinted(status.statusImage(), ConnectingScreen::kYellow));

    guest->net.OnPlayerActive(ana);
    EXPECT_FALSE(status.awayNotice().active());
    ASSERT_TRUE(StepUntil([&] { return guest->human.CardQueue.empty(); }, 30));
    EXPECT_TRUE(Tinted(status.statusImage(), ConnectingScreen::kGreen));
    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60));
    StepUntil([] { return false; }, 2);
    EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false));
    EXPECT_EQ(guest->link.droppedMessages, 0);
}

// The player who stays finishes its own turn while the opponent is away; its moves go out in
// order, and the table waits only once the turn is the absent opponent's.
TEST_F(OnlineTest, WhileTheOpponentIsAwayThePlayerWhoStaysFinishesItsOwnTurn) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil(
        [&] {
            return guest->state() == GameState::PlayersTurn && guest->human.Idle() &&
                   owner->state() == GameState::EnemysTurn;
        },
        30 * 60));
    const platform::room::Player* away =
        guest->net.room().FindPlayer(owner->net.room().LocalActorNumber());
    ASSERT_NE(away, nullptr);
    const platform::room::Player ana = *away;
    guest->net.OnPlayerInactive(ana);
    EXPECT_TRUE(guest->link.status.awayNotice().active());
    EXPECT_FALSE(guest->link.status.touchBlocker().Blocking());
    // The guest's computer plays its turn to its end with the owner still away.
    ASSERT_TRUE(StepUntil([&] { return guest->state() != GameState::PlayersTurn; }, 60))
        << guest->Tail();
    EXPECT_TRUE(guest->link.status.OpponentAway());
    guest->net.OnPlayerActive(ana);
    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60));
    StepUntil([] { return false; }, 2);
    EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false));
    EXPECT_EQ(guest->link.droppedMessages, 0);
}

// The makers' device shows no name: the notice waits for "your opponent".
TEST_F(OnlineTest, AnOpponentWithoutAShownNameIsWaitedForAsTheOpponent) {
    owner->h->game.settings().SetUserName(Network_Manager::kReservedName);
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return guest->link.brindelShown; }, 5));
    guest->net.OnPlayerInactive(
        *guest->net.room().FindPlayer(owner->net.room().LocalActorNumber()));
    EXPECT_EQ(guest->link.status.awayNotice().Find("Text")->text->text,
              guest->h->game.languageManager().GetWord("_WAITING_FOR_OPPONENT_"));
}

}  // namespace
}  // namespace online_test
