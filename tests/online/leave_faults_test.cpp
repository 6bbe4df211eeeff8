// The other player's goodbye, through two games and the real room service: said with the exit
// button in the middle of a game it is a player gone for good (the computer plays its side and
// the staying player finishes the game); said after the last game it waits for the moves still
// being replayed, so the game ends as it ended on the other device; said while the leaving
// device's connection was coming back it goes out once it is back.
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

// The service holds a dropped seat for 30 s: a goodbye that comes sooner was said.
class LeaveWhileReconnectingTest : public OnlineTest {
  protected:
    LeaveWhileReconnectingTest() : OnlineTest({"--rejoin-grace", "30"}) {}
};

TEST_F(LeaveWhileReconnectingTest, EscapeWhileTheConnectionComesBackSaysGoodbyeFirst) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil(
        [&] {
            return owner->state() == GameState::PlayersTurn &&
                   guest->state() == GameState::EnemysTurn && guest->human.Idle();
        },
        30 * 60));
    platform::room::RoomClient& room = guest->net.room();
    room.SetReconnectBlocked(true);
    room.CutConnection();
    ASSERT_TRUE(StepUntil([&] { return room.IsReconnecting(); }, 5));
    // Escape twice, as a player leaves: the first arms the exit button.
    EXPECT_TRUE(guest->h->engine.keys.Press(platform::GameKey::Escape));
    StepUntil([] { return false; }, 0.8);
    EXPECT_TRUE(guest->h->engine.keys.Press(platform::GameKey::Escape));
    ASSERT_EQ(guest->state(), GameState::Idle);
    StepUntil([] { return false; }, 2);
    room.SetReconnectBlocked(false);

    // Five wall seconds, well inside the 30 s the seat is held.
    EXPECT_TRUE(
        StepUntil([&] { return owner->Logged("The other player left the game"); }, 5 * speed))
        << owner->Tail() << "----\n"
        << guest->Tail();
    EXPECT_TRUE(StepUntil([&] { return !room.IsConnected() && !room.IsReconnecting(); }, 5))
        << guest->Tail();
    EXPECT_TRUE(StepUntil([&] { return owner->state() == GameState::GameFinished; }, 30 * 60))
        << "stuck in " << Name(owner->state()) << "\n"
        << owner->Tail();
    EXPECT_TRUE(StepUntil([&] { return OnMenu(*guest); }, 10));
}

}  // namespace
}  // namespace online_test
