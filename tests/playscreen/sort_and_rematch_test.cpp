// The sort buttons of the swap phase, and the rematch dialog of an online game.
#include "playscreen_fixture.h"
#include "table/card_slot.h"

namespace {

// Holds a game in the swap phase with no computer opponent acting on the phase change, so a sort
// order can change only through the presses a test makes. Each test compares the order before and
// after a press instead of expecting a particular one.
class SortButtons : public ::testing::Test {
  protected:
    SortButtons() {
        t.SetState(GameState::Swapping);
        t.Run(2);  // both buttons have slid in
    }
    SortBy PlayerSort() const { return t.dealer.PlayerHand->currentlySortBy; }
    SortBy EnemySort() const { return t.dealer.EnemyHand->currentlySortBy; }
    PlayScreen t;
};

TEST_F(SortButtons, ATapSortsThePlayersHandDuringTheSwap) {
    const SortBy before = PlayerSort();
    t.Tap(t.buttons().ButtonSortPlayerHandCards);
    EXPECT_NE(PlayerSort(), before);
    EXPECT_EQ(t.Played("ButtonPush"), 1);
}

TEST_F(SortButtons, PressesOutsideTheSwapDoNothing) {
    t.SetState(GameState::PlayersTurn);
    const SortBy player = PlayerSort(), enemy = EnemySort();
    // Calling the handlers directly skips the touch layer, so the refusal has to come from the
    // handlers' own check of the phase. The missing push sound shows that they stop before any
    // feedback.
    t.buttons().OnSortPlayerHandCards();
    t.buttons().OnSortEnemyHandCards();
    EXPECT_EQ(PlayerSort(), player);
    EXPECT_EQ(EnemySort(), enemy);
    EXPECT_EQ(t.Played("ButtonPush"), 0);
    // An ignored press of the player's button does not keep the opponent's one dead.
    t.SetState(GameState::Swapping);
    t.Run(2);
    t.buttons().OnSortEnemyHandCards();
    EXPECT_NE(EnemySort(), enemy);
}

TEST_F(SortButtons, TheOpponentsPressWaitsOutThePlayersPush) {
    const SortBy enemy = EnemySort();
    t.buttons().OnSortPlayerHandCards();
    t.Run(0.1f);
    // At 0.1 s the push is still running and this press is dropped, not queued. The next one comes
    // at 0.3 s, after the push has ended, and sorts.
    t.buttons().OnSortEnemyHandCards();  // the player's push lasts 0.2 s
    EXPECT_EQ(EnemySort(), enemy);
    t.Run(0.2f);
    t.buttons().OnSortEnemyHandCards();
    EXPECT_NE(EnemySort(), enemy);
}

class Rematch : public ::testing::Test {
  protected:
    Rematch() {
        // Must be set before the finish buttons are shown: a local game would bring the armed exit
        // first instead of leaving it off screen.
        t.game.gameManager().gameLocation = GameLocation::OnLine;
        t.SetState(GameState::PlayersTurn);
        t.buttons().ShowButtons(0);
        t.Run(3);
        // No time runs after this call, so the waits in the tests count from the end of the game.
        t.buttons().GameFinishedShowButtons();
    }
    float DialogX() { return t.buttons().RematchDialogBox.localPosition.x; }
    PlayScreen t;
};

TEST_F(Rematch, TheDialogArrivesAfterFiveSecondsAndTheExitButtonLeaves) {
    t.Run(4.9f);
    EXPECT_GT(DialogX(), t.W());
    // 5.7 s in total, enough for the slide that began after 4.9 s to finish.
    t.Run(0.8f);
    EXPECT_FLOAT_EQ(DialogX(), t.W() - 2.425f);
    EXPECT_GT(t.buttons().ButtonExitGame.localPosition.x, t.W());
}

TEST_F(Rematch, NoLeavesForTheMainMenu) {
    t.Run(6);
    t.Tap(t.buttons().RematchButtonNo);
    t.Run(2);
    EXPECT_EQ(t.State(), GameState::Idle);
    // Exactly one load, since reaching the end of the game this way loads no scene.
    EXPECT_EQ(t.game.scenes().LoadCount(), 1);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
}

TEST_F(Rematch, WhenTheOpponentLeavesTheBubbleDropsInAndTheExitIsOffered) {
    t.Run(6);
    t.buttons().EnemyDoNotWantRematch();
    t.Run(2);
    EXPECT_FLOAT_EQ(t.buttons().GoodGameByeMessageBubble.localPosition.y, t.H() - 1.2f);
    EXPECT_GT(DialogX(), t.W() + 4);
    EXPECT_EQ(t.buttons().ButtonExitGame.localPosition.x, t.buttons().ExitRestX());
    EXPECT_TRUE(t.buttons().ShowingExitHint);
}

TEST_F(Rematch, WhenBothWantItTheSwordsCrossAndTheDialogLeaves) {
    t.Run(6);
    t.buttons().ShowBothWantRematch(true);
    t.Run(0.6f);
    EXPECT_EQ(t.Played("SwordsCross"), 1);
    EXPECT_FLOAT_EQ(t.buttons().RematchPlayerSword.localEuler.z, 40);
    EXPECT_FLOAT_EQ(t.buttons().RematchEnemySword.localPosition.x, -1.3f);
    // At 0.6 s the swords have finished crossing while the dialog's centre is still on screen; by
    // 2.1 s it is parked beyond the right edge.
    EXPECT_LT(DialogX(), t.W());
    t.Run(1.5f);
    EXPECT_FLOAT_EQ(DialogX(), t.W() + 5);
}

}  // namespace
