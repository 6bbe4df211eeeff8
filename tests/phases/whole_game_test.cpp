// Whole games with both sides moved by hand, on a phone and on a tablet: from the shuffle to
// a tie by passing every stock card, and to a win and a loss; then the exit back to the main
// menu with the cards flying.
#include "phases_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/flip_top_pile_card.h"

namespace {

class WholeGameTest : public PhasesTest, public ::testing::WithParamInterface<Screen> {
  public:
    WholeGameTest() : PhasesTest(GetParam()) {}

    std::string Name(const std::string& what) const {
        return what + (GetParam().width == 1024 ? "_tablet" : "_phone");
    }

    // The stock button, as a tap on the stock does it.
    void PressStock() {
        ASSERT_TRUE(game.flipTopPileCard().ButtonEnabled()) << ::Name(State());
        game.flipTopPileCard().OnFlipTopPileCard();
        Run(1.2f);
    }

    // A tap on the exit button once it has come in; the main menu opens with the cards flying.
    void LeaveByTheExit() {
        Run(2);
        platform::Node& exit = game.buttonsManagerPlaying().ButtonExitGame;
        const platform::Vec3 at = exit.WorldPosition();
        engine.touch.PointerDown(at);
        engine.touch.PointerUp(at);
        ASSERT_TRUE(
            RunUntil([&] { return game.scenes().CurrentScene() == GameScene::_03_Main_Menu_; }, 5));
        EXPECT_EQ(State(), GameState::Idle);
        EXPECT_EQ(deck.DeckState, CardState::Flying);
        EXPECT_FALSE(dealer.PlayerHand->acceptDrops);
    }

    // One side's meld finished from the stock and the hand: melds of 4 and 3 stand, two cards
    // wait in the hand, the stock offers the third of the last meld.
    void FinishMelds(bool player) {
        Turn(player ? GameState::PlayersTurn : GameState::EnemysTurn);
        ClearSide(player);
        const std::vector<CardSlot*> side = Side(player);
        Put(side[1], {1, 2, 3, 4});
        Put(side[2], {11, 12, 13});
        Put(side[0], {21, 22});
        Turn(player ? GameState::PlayersTurn : GameState::EnemysTurn);
        Drag(TurnUp(23), side[3]);
        ASSERT_EQ(C(23).parentSlot.get(), side[3]);
        Drag(C(22), side[3]);
        Shot(Name(player ? "before_win" : "before_loss"));
        Drag(C(21), side[3]);
    }
};

TEST_P(WholeGameTest, EveryStockCardPassedEndsInATie) {
    PlayToSwap();
    Shot(Name("dealt"));
    SwapFirstCards();
    PressStock();
    int turns = 0;
    while (dealer.Pile->Count() > 0 && turns < 30) {
        if (!dealer.TopcardPileIsFaceUp()) PressStock();
        const GameState before = State();
        Drag(*dealer.Pile->TopCard(), dealer.Center);
        ASSERT_NE(State(), before) << "turn " << turns;
        if (turns == 10) Shot(Name("mid_game"));
        ++turns;
    }
    EXPECT_EQ(turns, 22);
    ASSERT_TRUE(dealer.Trash->acceptDrops);
    Drag(*dealer.Center->TopCard(), dealer.Trash);
    EXPECT_EQ(State(), GameState::GameFinished);
    EXPECT_EQ(game.settings().DrawCount(), 1);
    Run(4);
    Shot(Name("tie"));
    LeaveByTheExit();
}

TEST_P(WholeGameTest, ThePlayerWins) {
    PlayToFirstTurn();
    FinishMelds(true);
    EXPECT_EQ(State(), GameState::GameFinished);
    EXPECT_EQ(game.settings().WinCount(), 1);
    Run(2.5f);
    Shot(Name("win"));
    Run(4);
    Shot(Name("win_revealed"));
    LeaveByTheExit();
}

TEST_P(WholeGameTest, TheOpponentWins) {
    PlayToFirstTurn();
    FinishMelds(false);
    EXPECT_EQ(State(), GameState::GameFinished);
    EXPECT_EQ(game.settings().LoseCount(), 1);
    Run(2.5f);
    Shot(Name("loss"));
    Run(3);
    Shot(Name("loss_revealed"));
    LeaveByTheExit();
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeGameTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1024, 768}),
                         [](const auto& info) {
                             return std::string(info.param.width == 1024 ? "Tablet" : "Phone");
                         });

}  // namespace
