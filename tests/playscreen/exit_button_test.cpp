// The exit button: during play one tap only arms it and a second tap within its hold leaves
// the game; after a game one tap leaves.
#include "playscreen_fixture.h"

namespace {

struct SecondTap {
    float after;  // seconds after the first tap
    bool leaves;
};

class ExitDuringPlay : public ::testing::TestWithParam<SecondTap> {
  protected:
    ExitDuringPlay() {
        t.SetState(GameState::PlayersTurn);
        t.buttons().ShowButtons(0);
        t.Run(3);
    }
    PlayScreen t;
};

TEST_F(ExitDuringPlay, OneTapOnlyArmsItForTwoSeconds) {
    platform::Node& exit = t.buttons().ButtonExitGame;
    ASSERT_EQ(exit.localPosition.x, t.buttons().ExitRestX());
    t.Tap(exit);
    t.Run(0.6f);
    EXPECT_EQ(exit.localPosition.x, t.buttons().ExitArmedX());
    t.Run(2);
    EXPECT_EQ(exit.localPosition.x, t.buttons().ExitRestX());
    EXPECT_EQ(t.State(), GameState::PlayersTurn);
    EXPECT_EQ(t.game.scenes().LoadCount(), 0);
}

TEST_P(ExitDuringPlay, SecondTapLeavesFromTheStartOfTheArmingToTheEndOfItsReturn) {
    platform::Node& exit = t.buttons().ButtonExitGame;
    t.Tap(exit);
    t.Run(GetParam().after);
    t.Tap(exit);
    t.Run(3);
    if (GetParam().leaves) {
        EXPECT_EQ(t.State(), GameState::Idle);
        EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
        EXPECT_GE(t.Played("ButtonPush"), 1);
        EXPECT_GT(exit.localPosition.x, t.W());
    } else {
        EXPECT_EQ(t.State(), GameState::PlayersTurn);
        EXPECT_EQ(t.game.scenes().LoadCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Times, ExitDuringPlay,
                         ::testing::Values(SecondTap{0.25f, true},    // sliding in
                                           SecondTap{0.6f, true},     // hold begins
                                           SecondTap{1.9f, true},     // hold ends
                                           SecondTap{2.3f, true},     // sliding back
                                           SecondTap{2.8f, false}));  // at rest: arms again

// Escape is the exit button: a second press 0.4 s after the first, while the button is still
// on its way in, leaves.
TEST(ExitButton, TwoQuickEscapesLeaveTheGame) {
    PlayScreen t{GameOptions{.hotseat = true}};
    t.gm.gameLocation = GameLocation::Local;
    t.game.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0);
    for (int i = 0; i < 60 * 60 && t.State() != GameState::Swapping; ++i) t.Run(1 / 60.f);
    ASSERT_EQ(t.State(), GameState::Swapping);
    t.Run(3);  // the exit button has come in
    EXPECT_TRUE(t.engine.keys.Press(platform::GameKey::Escape));
    t.Run(0.4f);
    EXPECT_TRUE(t.engine.keys.Press(platform::GameKey::Escape));
    t.Run(2);
    EXPECT_EQ(t.State(), GameState::Idle);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
}

TEST(ExitAfterTheGame, OneTapLeaves) {
    PlayScreen t;
    t.SetState(GameState::PlayersTurn);
    t.buttons().ShowButtons(0);
    t.Run(3);
    t.buttons().GameFinishedShowButtons();
    t.Run(0.6f);
    platform::Node& exit = t.buttons().ButtonExitGame;
    EXPECT_EQ(exit.localPosition.x, t.buttons().ExitArmedX());
    t.Run(1.5f);
    EXPECT_TRUE(t.buttons().ShowingExitHint);
    EXPECT_TRUE(t.buttons().ExitHint.sprite->visible);

    t.Tap(exit);
    t.Run(1);
    EXPECT_EQ(t.State(), GameState::Idle);
    EXPECT_FALSE(t.buttons().ShowingExitHint);
    EXPECT_FALSE(exit.touch->enabled);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
}

TEST(ExitButton, StepsAsideForAPopUpAndComesBackOneSecondAfter) {
    PlayScreen t;
    t.SetState(GameState::PlayersTurn);
    t.buttons().ShowButtons(0);
    t.Run(3);
    platform::Node& exit = t.buttons().ButtonExitGame;
    t.buttons().MoveExitButtonOutOfTheScreen();
    t.Run(0.6f);
    EXPECT_EQ(exit.localPosition.x, t.buttons().HiddenX());
    t.buttons().ShowExitButtonForUndoMeld();
    t.Run(0.9f);
    EXPECT_EQ(exit.localPosition.x, t.buttons().HiddenX());
    t.Run(0.7f);
    EXPECT_EQ(exit.localPosition.x, t.buttons().ExitRestX());
}

}  // namespace

namespace {

// A slide of the exit button cut short (every animation of the table stopped at once) leaves
// it wherever it was drawn; the next tap still arms it and a second one leaves.
TEST(ExitButton, ASlideCutShortStillAnswersTheNextTaps) {
    PlayScreen t;
    t.SetState(GameState::PlayersTurn);
    t.buttons().ShowButtons(0);
    t.Run(3);
    t.buttons().MoveExitButtonOutOfTheScreen();
    t.Run(0.6f);
    t.buttons().ShowExitButtonForUndoMeld();
    t.Run(1.05f);  // on its way back to the edge
    platform::Node& exit = t.buttons().ButtonExitGame;
    ASSERT_GT(exit.localPosition.x, t.buttons().ExitRestX());
    t.engine.tweens.KillAll();
    t.buttons().MoveExitButtonBackToScreenEdge();

    t.Tap(exit);
    t.Run(0.6f);
    EXPECT_EQ(t.buttons().ExitButtonPlace(), Buttons_Manager_Playing::ExitPlace::Armed);
    EXPECT_EQ(exit.localPosition.x, t.buttons().ExitArmedX());
    t.Tap(exit);
    t.Run(3);
    EXPECT_EQ(t.State(), GameState::Idle);
    EXPECT_EQ(t.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
}

}  // namespace

// A game left while its cards are shuffled deals nothing afterwards: the shuffle's end finds
// the table idle and leaves it so, and no hand is served behind the menu.
TEST(ExitButton, AGameLeftDuringItsShuffleIsNotDealtAfterwards) {
    PlayScreen t;
    t.SetState(GameState::ShuffleCards);
    t.Run(0.2f);
    t.game.buttonsManagerPlaying().LeaveGame();
    t.Run(8);
    EXPECT_EQ(t.State(), GameState::Idle);
    EXPECT_EQ(t.game.dealer().PlayerHand->Count(), 0);
}
