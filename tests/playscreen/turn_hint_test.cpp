// The turn arrow: where it stands for each side, its look against the computer, and the
// knock that only an online game has.
#include "playscreen_fixture.h"

namespace {

struct Screen {
    int width, height;
    float inset;  // InsideWideScreen above a half width of 9, else InsideNormalScreen
};

class ArrowOnScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(ArrowOnScreen, StandsBesideTheRowWhoseTurnItIs) {
    PlayScreen t(GetParam().width, GetParam().height);
    TurnHint& hint = t.turn();
    platform::Node& arrow = hint.Arrow();

    t.SetState(GameState::PlayersTurn);
    hint.SetState(TurnState::Player);
    t.Run(1);
    EXPECT_FLOAT_EQ(arrow.localPosition.x, GetParam().inset - t.W());
    EXPECT_FLOAT_EQ(arrow.localPosition.y, hint.BottomOffset - t.H());
    EXPECT_EQ(arrow.sprite->picture, hint.SmoothArrow);

    t.SetState(GameState::EnemysTurn);
    hint.SetState(TurnState::Enemy);
    t.Run(1);
    EXPECT_FLOAT_EQ(arrow.localPosition.x, GetParam().inset - t.W());
    EXPECT_FLOAT_EQ(arrow.localPosition.y, t.H() - hint.TopOffset);
    EXPECT_EQ(arrow.sprite->picture, hint.PixelatedArrow);  // against the computer

    hint.SetState(TurnState::Nobody);
    t.Run(1);
    EXPECT_FLOAT_EQ(arrow.localPosition.x, -20);
}

INSTANTIATE_TEST_SUITE_P(Widths, ArrowOnScreen,
                         ::testing::Values(Screen{1900, 1000, 0.7f},   // half width 9.5
                                           Screen{1800, 1000, 0.45f},  // exactly 9
                                           Screen{1024, 768, 0.45f}));

TEST(TurnArrow, FollowsThePhases) {
    PlayScreen t;
    platform::Node& arrow = t.turn().Arrow();
    const float playerY = t.turn().BottomOffset - t.H();
    const float enemyY = t.H() - t.turn().TopOffset;

    t.SetState(GameState::PlayersTurn);
    t.Run(1);
    EXPECT_EQ(t.turn().State(), TurnState::Player);
    EXPECT_FLOAT_EQ(arrow.localPosition.y, playerY);

    t.SetState(GameState::EnemysTurn);
    t.Run(1);
    EXPECT_EQ(t.turn().State(), TurnState::Enemy);
    EXPECT_FLOAT_EQ(arrow.localPosition.y, enemyY);

    t.game.gameManager().ChangeTurns();
    t.Run(1);
    EXPECT_EQ(t.turn().State(), TurnState::Player);
    EXPECT_FLOAT_EQ(arrow.localPosition.y, playerY);

    t.SetState(GameState::Idle);
    t.Run(1);
    EXPECT_EQ(t.turn().State(), TurnState::Nobody);
    EXPECT_FLOAT_EQ(arrow.localPosition.x, -20);
}

TEST(TurnArrow, SettingTheSameSideAgainSlidesOutAndIn) {
    PlayScreen t;
    t.SetState(GameState::PlayersTurn);
    t.turn().SetState(TurnState::Player);
    t.Run(1);
    const float inside = t.turn().Arrow().localPosition.x;
    t.turn().SetState(TurnState::Player);
    t.Run(0.4f);
    EXPECT_LT(t.turn().Arrow().localPosition.x, -t.W());  // out beyond the left edge
    t.Run(0.5f);
    EXPECT_FLOAT_EQ(t.turn().Arrow().localPosition.x, inside);
}

// Knocks heard while the local player moves no card for 20 s of their turn.
struct Place {
    GameLocation location;
    int knocks;
};

class Knock : public ::testing::TestWithParam<Place> {};

TEST_P(Knock, RemindsASlowPlayerOnlyOnline) {
    PlayScreen t;
    t.game.gameManager().gameLocation = GetParam().location;
    t.SetState(GameState::PlayersTurn);
    t.turn().SetState(TurnState::Player);
    t.Run(12.5f);  // the arrow is in after 0.67 s; the first knock comes 12 s later
    EXPECT_EQ(t.Played("DorvoKnocks"), 0);
    t.Run(7.5f);  // then every 5 s after a knock has ended
    EXPECT_EQ(t.Played("DorvoKnocks"), GetParam().knocks);
}

INSTANTIATE_TEST_SUITE_P(Locations, Knock,
                         ::testing::Values(Place{GameLocation::Local, 0},
                                           Place{GameLocation::OnLine, 2}));

TEST(Knock, ALandingCardStartsTheCountdownOver) {
    PlayScreen t;
    t.game.gameManager().gameLocation = GameLocation::OnLine;
    t.SetState(GameState::PlayersTurn);
    t.turn().SetState(TurnState::Player);
    t.Run(10);
    t.turn().ResetKnockKnockKnockDelay();  // what every card added to a place does online
    t.Run(11.5f);
    EXPECT_EQ(t.Played("DorvoKnocks"), 0);
    t.Run(1);
    EXPECT_EQ(t.Played("DorvoKnocks"), 1);
}

TEST(Knock, TheOpponentsKnockShowsInItsRowSilentlyAndOnce) {
    PlayScreen t;
    t.game.gameManager().gameLocation = GameLocation::OnLine;
    t.SetState(GameState::EnemysTurn);
    t.turn().SetState(TurnState::Enemy);
    t.Run(1);
    t.turn().KnockKnockKnockAnimation();
    t.Run(0.6f);
    platform::Node& arrow = t.turn().Arrow();
    EXPECT_FLOAT_EQ(arrow.localPosition.y, t.H() - t.turn().TopOffset);
    t.Run(30);
    EXPECT_EQ(t.Played("DorvoKnocks"), 0);
    EXPECT_FALSE(t.engine.tweens.IsTweening(arrow));  // no countdown of its own
    EXPECT_FLOAT_EQ(arrow.localPosition.x, t.turn().InsideNormalScreen - t.W());
}

TEST(Knock, ANewSideDuringAKnockStopsIt) {
    PlayScreen t;
    t.game.gameManager().gameLocation = GameLocation::OnLine;
    t.SetState(GameState::PlayersTurn);
    t.turn().SetState(TurnState::Player);
    t.Run(1);
    t.turn().KnockKnockKnockAnimation();
    t.Run(0.45f);  // knocking against the edge
    t.SetState(GameState::EnemysTurn);
    t.turn().SetState(TurnState::Enemy);
    t.Run(1);
    EXPECT_FLOAT_EQ(t.turn().Arrow().localPosition.y, t.H() - t.turn().TopOffset);
    t.Run(20);
    EXPECT_EQ(t.Played("DorvoKnocks"), 1);  // only the one asked for
}

}  // namespace
