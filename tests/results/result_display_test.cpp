// The result display: the win's particles (the crown every tenth win, else the suit of the
// last card laid), the coin of a loss, the board of counts after a result and a shuffle.
// Card ids: Oros 1-10, Copas 11-20, Espadas 21-30, Bastos 31-40.
#include <string>
#include <vector>

#include "results_fixture.h"
#include "table/room.h"

namespace {

// Particles flying now from the effect's emitter.
int Flying(const ParticleEffect& effect) {
    return int(effect.node->children().size());
}

class ResultDisplayTest : public ResultsTest {
  public:
    std::vector<const ParticleEffect*> Effects() {
        const Winderr& w = winderr;
        return {&w.particleCorona,  &w.particleOros,   &w.particleCopas,
                &w.particleEspadas, &w.particleBastos, &w.particleClubs,
                &w.particleHearts,  &w.particleSpades, &w.particleDiamonds};
    }
    float BoardY() const { return winderr.Board->localPosition.y; }
};

struct WinCase {
    const char* name;
    int winsBefore;
    int lastCard;        // laid on the third meld, completing the side
    const char* effect;  // the emitter that throws particles
};

class WinEffectTest : public ResultDisplayTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinEffectTest, TheTenthWinShowsTheCrownOthersTheLastSuit) {
    const WinCase c = GetParam();
    game.settings().SetWinCount(c.winsBefore);
    PlayToFirstTurn();
    Turn(GameState::PlayersTurn);
    ClearSide(true);
    Put(dealer.PlayerMeld1, {1, 2, 3});
    Put(dealer.PlayerMeld2, {11, 12, 13});
    Put(dealer.PlayerMeld3,
        {c.lastCard == 24 ? 21 : 36, c.lastCard == 24 ? 22 : 37, c.lastCard == 24 ? 23 : 38});
    Put(dealer.PlayerHand, {c.lastCard});
    Run(1.5f);
    Drag(C(c.lastCard), dealer.PlayerMeld3, 0.1f);
    ASSERT_EQ(State(), GameState::GameFinished);
    ASSERT_EQ(game.settings().WinCount(), c.winsBefore + 1);
    for (const ParticleEffect* effect : Effects()) {
        if (effect->node->name() == c.effect) {
            EXPECT_GT(Flying(*effect), 0) << effect->node->name();
        } else {
            EXPECT_EQ(Flying(*effect), 0) << effect->node->name();
        }
    }
    Run(0.9f);
    Shot(std::string("win_") + c.name + "_burst");
    // The board shows the counts in the middle 1.5 s after the win, then slides away.
    Run(0.6f);
    EXPECT_TRUE(winderr.Board->active());
    EXPECT_FLOAT_EQ(winderr.Board->localPosition.x, 0);
    EXPECT_FLOAT_EQ(BoardY(), 0);
    EXPECT_EQ(winderr.WinCount->text->text, std::to_string(c.winsBefore + 1));
    Shot(std::string("win_") + c.name + "_board");
    Run(3.333f + 0.4f);
    EXPECT_FALSE(winderr.Board->active());
    Shot(std::string("win_") + c.name);
    // Every particle dies out.
    Run(3);
    for (const ParticleEffect* effect : Effects()) EXPECT_EQ(Flying(*effect), 0);
}

INSTANTIATE_TEST_SUITE_P(Wins, WinEffectTest,
                         ::testing::Values(WinCase{"First", 0, 24, "particleEspadas"},
                                           WinCase{"Tenth", 9, 24, "particleCorona"},
                                           WinCase{"Eleventh", 10, 39, "particleBastos"},
                                           WinCase{"Twentieth", 19, 39, "particleCorona"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultDisplayTest, EnglishSuitsHaveTheirOwnEffects) {
    for (const char* suit : {"Clubs", "Hearts", "Spades", "Diamonds"}) {
        EXPECT_EQ(winderr.EffectFor(suit).node->name(), std::string("particle") + suit);
    }
    EXPECT_EQ(&winderr.EffectFor("Corona"), &winderr.particleCorona);
    EXPECT_EQ(&winderr.EffectFor(""), &winderr.particleCorona);
}

TEST_F(ResultDisplayTest, ALossSpinsTheCoinThreeTimesAndBouncesItAway) {
    PlayToFirstTurn();
    platform::Node& coin = *winderr.coin;
    for (int loss = 1; loss <= 2; ++loss) {
        gm.SetGameState(GameState::EnemyWins);
        ASSERT_EQ(State(), GameState::GameFinished);
        // In front of the table, upright, before it starts to spin a second later.
        EXPECT_FLOAT_EQ(coin.localPosition.z, -20);
        EXPECT_FLOAT_EQ(coin.localScale.x, 1.525f);
        Run(0.5f);
        if (loss == 1) Shot("loss_coin");
        Run(0.4f);
        EXPECT_FLOAT_EQ(coin.localEuler.x, 0) << "loss " << loss;
        EXPECT_FLOAT_EQ(coin.localEuler.z, 0) << "loss " << loss;
        Run(0.55f);
        if (loss == 1) Shot("loss_spin");
        // Half-way through the spin it has turned more than one and a half times.
        Run(1.05f);
        EXPECT_GT(coin.localEuler.z, 540) << "loss " << loss;
        EXPECT_TRUE(winderr.Board->active());
        EXPECT_FLOAT_EQ(winderr.Board->localPosition.x, 0);
        if (loss == 1) Shot("loss");
        Run(1.6f);
        EXPECT_FLOAT_EQ(coin.localEuler.z, 1080);
        EXPECT_FLOAT_EQ(coin.localScale.x, 3.5f);
        EXPECT_FLOAT_EQ(coin.localPosition.y, 20);  // gone above the table
        EXPECT_EQ(winderr.LoseCount->text->text, std::to_string(loss));
        Run(1);
        EXPECT_FALSE(winderr.Board->active());
        Turn(GameState::PlayersTurn);
    }
}

TEST_F(ResultDisplayTest, ATieSlidesTheBoardUpBesideTheMiddle) {
    PlayToFirstTurn();
    gm.SetGameState(GameState::NoWinner);
    Run(2.2f);
    EXPECT_FALSE(winderr.Board->active());
    Run(0.2f);
    EXPECT_TRUE(winderr.Board->active());
    EXPECT_FLOAT_EQ(winderr.Board->localPosition.x, -4.5f);
    EXPECT_LT(BoardY(), 0);  // on its way up
    Run(0.4f);
    EXPECT_FLOAT_EQ(BoardY(), 0);
    EXPECT_EQ(winderr.DrawCount->text->text, "1");
    Shot("tie_board");
}

// Beside the middle the board still fits on the narrowest screens.
class TieBoardScreenTest : public ::testing::TestWithParam<Screen> {};

TEST_P(TieBoardScreenTest, TheBoardAsideStaysOnScreen) {
    struct Game : ResultsTest {
        using ResultsTest::ResultsTest;
        void TestBody() override {}
    } t(GetParam());
    t.PlayToFirstTurn();
    t.gm.SetGameState(GameState::NoWinner);
    t.Run(3);
    const platform::Node& board = *t.winderr.Board;
    ASSERT_TRUE(board.active());
    const float halfWidth = 3 * board.localScale.x;  // the picture is 6 units wide
    const float W = t.game.room().WorldScreenWidth;
    EXPECT_GE(board.localPosition.x - halfWidth, -W);
    t.Shot("tie_board_" + std::to_string(GetParam().width));
}

INSTANTIATE_TEST_SUITE_P(Screens, TieBoardScreenTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1280, 800}, Screen{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(ResultDisplayTest, AShuffleShowsTheBoardInTheMiddleAndTheDealSlidesItAway) {
    game.settings().SetWinCount(3);
    game.settings().SetLoseCount(2);
    game.scenes().LoadScene(GameScene::_08_Playing_);
    ASSERT_TRUE(RunUntil([&] { return winderr.Board->active(); }, 15));
    EXPECT_EQ(State(), GameState::ShuffleCards);
    EXPECT_FLOAT_EQ(winderr.Board->localPosition.x, 0);
    EXPECT_FLOAT_EQ(BoardY(), 0);
    EXPECT_EQ(winderr.WinCount->text->text, "3");
    EXPECT_EQ(winderr.LoseCount->text->text, "2");
    EXPECT_EQ(winderr.DrawCount->text->text, "0");
    ASSERT_TRUE(RunUntilState(GameState::Dealing));
    EXPECT_TRUE(winderr.Board->active());
    ASSERT_TRUE(RunUntil([&] { return !winderr.Board->active(); }, 5));
    EXPECT_EQ(State(), GameState::Dealing);
}

}  // namespace
