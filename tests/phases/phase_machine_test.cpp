// The phase machine itself: the first side's draw, re-entering a phase, Pause, a result
// reaching GameFinished inside its setter, turns changed only during a turn, and the ways into
// and out of the play scene.
#include "app/scenes.h"
#include "menus/buttons_manager_main_menu.h"
#include "menus/menus.h"
#include "phases_fixture.h"

namespace {

struct Draw {
    float draw;
    GameState first;
};

// A plain parameterised test without the table fixture: FirstTurnForDraw is static and depends
// here only on the number passed in, so no scene has to be loaded.
class FirstTurnTest : public ::testing::TestWithParam<Draw> {};

// Only a draw above one half gives the player the first turn; exactly one half does not.
TEST_P(FirstTurnTest, TheDrawPicksTheFirstSide) {
    EXPECT_EQ(Game_Manager::FirstTurnForDraw(GetParam().draw), GetParam().first);
}

// 0.5 and 0.50001 pin the boundary from both sides; 0 and 1 cover the ends of the range.
INSTANTIATE_TEST_SUITE_P(Draws, FirstTurnTest,
                         ::testing::Values(Draw{0, GameState::EnemysTurn},
                                           Draw{0.5f, GameState::EnemysTurn},
                                           Draw{0.50001f, GameState::PlayersTurn},
                                           Draw{1, GameState::PlayersTurn}));

TEST_F(PhasesTest, SettingAPhaseToItselfRunsItsEntryAgain) {
    gm.SetGameState(GameState::Idle);
    EXPECT_EQ(deck.DeckState, CardState::Flying);
    // Called between two equal sets so that the last check cannot pass on a leftover value: a
    // setter that skipped an unchanged phase would leave whatever state this call set.
    deck.DisableDeck();
    gm.SetGameState(GameState::Idle);
    EXPECT_EQ(deck.DeckState, CardState::Flying);
}

TEST_F(PhasesTest, PauseAloneChangesNothingButTheStateText) {
    gm.SHOW_GAME_STATE_TEXT = true;
    PlayToFirstTurn();
    Turn(GameState::PlayersTurn);
    // Counted just before the pause and compared two seconds later, so a delayed effect on the
    // stock would show as well as an immediate one.
    const int stock = dealer.Pile->Count();
    gm.SetGameState(GameState::Pause);
    Run(2);
    EXPECT_EQ(gm._gameStateText->text->text, "Game: Pause");
    EXPECT_EQ(dealer.Pile->Count(), stock);
    EXPECT_TRUE(dealer.Center->acceptDrops);
    // The take-over sets the phase that was current again: its entry runs as if new.
    gm.SetGameState(GameState::PlayersTurn);
    EXPECT_EQ(gm._gameStateText->text->text, "Game: PlayersTurn");
}

TEST_F(PhasesTest, AResultIsCountedAndFinishedBeforeItsSetterReturns) {
    PlayToFirstTurn();
    // No Run follows, so no frame passes before the checks: the count and the move on to
    // GameFinished must both happen inside this call.
    gm.SetGameState(GameState::PlayerWins);
    EXPECT_EQ(State(), GameState::GameFinished);
    EXPECT_EQ(game.settings().WinCount(), 1);
    EXPECT_FALSE(dealer.PlayerMeld1->acceptDrops);
}

TEST_F(PhasesTest, TurnsChangeOnlyDuringATurn) {
    PlayToSwap();
    gm.ChangeTurns();
    EXPECT_EQ(State(), GameState::Swapping);
    // Jumps straight from the swap into a turn, so the same ChangeTurns call that was just ignored
    // now has a side to switch from.
    gm.SetGameState(GameState::EnemysTurn);
    gm.ChangeTurns();
    EXPECT_EQ(State(), GameState::PlayersTurn);
}

TEST_F(PhasesTest, WithoutTheGameFlowThePlaySceneOpensOnAnIdleTable) {
    // Set before the load, since loading the play scene is what otherwise starts the shuffle and
    // the deal.
    game.sceneData().play.DoNotStartGameFlow = true;
    game.scenes().LoadScene(GameScene::_08_Playing_);
    Run(5);
    EXPECT_EQ(State(), GameState::Idle);
    EXPECT_EQ(dealer.Pile->Count(), 0);
}

TEST_F(PhasesTest, TheCentreShowsTheCoinOrTheSpadeByDeckStyle) {
    for (auto [style, icon] :
         {std::pair{"SpanishDeck", "Table/CoinCenter"}, std::pair{"LegacyDeck", "Table/CoinCenter"},
          std::pair{"EnglishDeck", "Table/SpadeCenter"}}) {
        // The style is stored before each load and the icon is read right after it with no Run, so
        // the load itself must choose the picture.
        game.settings().SetSelectedDeckStyle(std::string(style));
        game.sceneData().play.DoNotStartGameFlow = true;
        game.scenes().LoadScene(GameScene::_08_Playing_);
        EXPECT_EQ(dealer.Center->_icon->sprite->picture, icon) << style;
    }
}

TEST_F(PhasesTest, LeavingIsIgnoredWhileTheCardsAreDealt) {
    game.scenes().LoadScene(GameScene::_08_Playing_);
    ASSERT_TRUE(RunUntilState(GameState::Dealing));
    GameStop(game).StopGameFlow();
    // The deal lasts about four seconds, so half a second cannot end it by itself; a changed phase
    // or scene would come from StopGameFlow.
    Run(0.5f);
    EXPECT_EQ(State(), GameState::Dealing);
    EXPECT_EQ(game.scenes().CurrentScene(), GameScene::_08_Playing_);
}

TEST_F(PhasesTest, ThePlayButtonAndTheLocalChoiceStartALocalGame) {
    game.scenes().LoadScene(GameScene::_03_Main_Menu_);
    Run(0.75f);
    auto tap = [this](const platform::Node& button) {
        const platform::Vec3 at = button.WorldPosition();
        engine.touch.PointerDown(at);
        engine.touch.PointerUp(at);
    };
    tap(game.menus().mainMenu().PlayButton_().node());
    Run(0.75f);
    // An assertion, not an expectation: the next step dereferences what Find returns for this
    // scene's nodes.
    ASSERT_EQ(game.scenes().CurrentScene(), GameScene::_05_Hostess_);
    tap(*engine.sceneRoot().Find("Hostess")->Find("PlayLocalButton"));
    Run(1.5f);
    EXPECT_EQ(game.scenes().CurrentScene(), GameScene::_08_Playing_);
    EXPECT_EQ(gm.gameLocation, GameLocation::Local);
    ASSERT_TRUE(RunUntilState(GameState::Swapping));
}

}  // namespace
