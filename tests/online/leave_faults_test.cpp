// The other player's goodbye, through two games and the real room service: said with the exit
// button in the middle of a game it is a player gone for good (the computer plays its side and
// the staying player finishes the game); said after the last game it waits for the moves still
// being replayed, so the game ends as it ended on the other device.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "table/game_manager.h"

namespace online_test {
namespace {

using LeaveFaultsTest = OnlineTest;

bool IsResult(GameState s) {
    return s == GameState::PlayerWins || s == GameState::EnemyWins || s == GameState::NoWinner ||
           s == GameState::GameFinished;
}

TEST_F(LeaveFaultsTest, LeavingMidGameByTheExitButtonLetsTheComputerPlayTheOtherSide) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil(
        [&] { return owner->state() == GameState::PlayersTurn && guest->human.Idle(); }, 120));
    // Two taps on the exit button, as a player leaves: the first arms it.
    Buttons_Manager_Playing& buttons = owner->h->game.buttonsManagerPlaying();
    buttons.OnExitGame();
    StepUntil([] { return false; }, 0.8);
    buttons.OnExitGame();
    ASSERT_TRUE(owner->state() == GameState::Idle) << Name(owner->state());
    ASSERT_TRUE(StepUntil([&] { return !guest->h->gm.IsOnline(); }, 10)) << guest->Tail();
    EXPECT_TRUE(guest->Logged("The other player left the game in EnemysTurn")) << guest->Tail();
    EXPECT_TRUE(StepUntil([&] { return guest->state() == GameState::GameFinished; }, 30 * 60))
        << "stuck in " << Name(guest->state()) << "\n"
        << guest->Tail();
}

TEST_F(LeaveFaultsTest, AGoodbyeBehindTheLastMovesWaitsForThem) {
    // Seeds whose first game the owner's own move decides.
    owner = std::make_unique<Side>(5, "Ana");
    guest = std::make_unique<Side>(6, "Lu");
    for (Side* s : {owner.get(), guest.get()}) s->net.serverUrl = server.RoomsUrl();
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    // The guest replays slowly, as a slow device does, and stops reading the room once the
    // owner's game is decided; then the owner says goodbye.
    guest->human.WaitMultiplier = 6;
    ASSERT_TRUE(StepUntil([&] { return IsResult(owner->state()); }, 30 * 60));
    const bool guestDecided = IsResult(guest->state());
    for (int i = 0; i < 6 * 60 && owner->state() != GameState::GameFinished; ++i) {
        owner->h->engine.Step(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    owner->h->game.buttonsManagerPlaying().PlayerDoNotWantRematch();
    for (int i = 0; i < 60; ++i) {
        owner->h->engine.Step(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The guest reads the last moves and the goodbye together.
    ASSERT_TRUE(StepUntil([&] { return guest->state() == GameState::GameFinished; }, 120))
        << guest->Tail();
    // As headless play judges it: a game played to its end in the room.
    EXPECT_TRUE(guest->h->gm.IsOnline()) << guest->Tail();
    ASSERT_FALSE(guestDecided) << "the guest had replayed the last move already";
    EXPECT_TRUE(StepUntil([&] { return guest->Logged("TARABEL515: Good Bye"); }, 10));
    EXPECT_FALSE(guest->Logged("Online Player Left room")) << guest->Tail();
    EXPECT_FALSE(guest->Logged("The other player left the game")) << guest->Tail();
}

}  // namespace
}  // namespace online_test
