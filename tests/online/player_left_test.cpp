// The other player going away in every phase of a game, and a lost connection: the game goes
// on locally and the computer takes the other side over where there is something left to play.
#include <gtest/gtest.h>

#include <optional>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "table/card_slot.h"
#include "table/dealer.h"

namespace online_test {
namespace {

struct LeaveCase {
    const char* name;
    // When the guest goes, as the two tables show it.
    std::function<bool(Side& owner, Side& guest)> when;
    GameState leftIn;
    bool takeOver;
    // Whether the phase is entered anew as a local one; unset where the computer playing the
    // local side may pass the turn first (the new phase is then entered as a local one).
    std::optional<bool> reentered;
};

class PlayerLeftTest : public OnlineTest, public ::testing::WithParamInterface<LeaveCase> {};

int EnemyHandCards(Side& s) {
    return s.h->dealer.EnemyHand->Count();
}

TEST_P(PlayerLeftTest, TheComputerTakesOverWhereThereIsSomethingLeftToPlay) {
    const LeaveCase& c = GetParam();
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return c.when(*owner, *guest); }, 30 * 60));
    ASSERT_EQ(owner->state(), c.leftIn);
    guest.reset();  // its connection closes: the room service tells the owner
    ASSERT_TRUE(StepUntil([&] { return !owner->h->gm.IsOnline(); }, 10));

    Ai& ai = owner->h->game.ai();
    EXPECT_EQ(ai.Cursor->sprite->picture == ai.HumanHandUp, c.takeOver)
        << "the computer's hand comes in as the person's";
    EXPECT_TRUE(
        owner->Logged(std::string("Online Player Left room with gameState = ") + Name(c.leftIn)));
    EXPECT_FALSE(owner->net.room().IsConnected());
    // The status light over the table turns red, then goes.
    platform::Node& light = owner->link.status.statusImage();
    EXPECT_TRUE(StepUntil(
        [&] {
            const auto t = light.sprite->tint;
            return t.r == 1 && t.g == 0;
        },
        1.5));
    EXPECT_TRUE(StepUntil([&] { return !light.sprite->visible; }, 5));

    // Whatever was left of the game is played out locally.
    EXPECT_TRUE(StepUntil([&] { return owner->state() == GameState::GameFinished; }, 30 * 60))
        << "left in " << Name(owner->state()) << ", computers " << Name(ai.aiState()) << " and "
        << Name(owner->h->game.aiPlayer().aiState()) << "\n"
        << owner->Tail();
    if (c.reentered) {
        EXPECT_EQ(owner->Logged("The computer plays the other side from"), *c.reentered)
            << owner->Tail(60);
    }
}

const LeaveCase kCases[] = {
    {"SwappingBeforeGivingItsCard",
     [](Side& o, Side& g) {
         return o.state() == GameState::Swapping && g.state() == GameState::Swapping &&
                g.h->dealer.PlayerHand->Count() == 8;
     },
     GameState::Swapping, true, true},
    {"SwappingAfterGivingItsCard",
     [](Side& o, Side&) { return o.state() == GameState::Swapping && EnemyHandCards(o) == 7; },
     GameState::Swapping, true, false},
    {"PlayersTurn",
     [](Side& o, Side&) { return o.state() == GameState::PlayersTurn && o.human.Idle(); },
     GameState::PlayersTurn, true, std::nullopt},
    {"EnemysTurn",
     [](Side& o, Side&) {
         return o.state() == GameState::EnemysTurn && o.h->dealer.Center->Count() > 0;
     },
     GameState::EnemysTurn, true, true},
    {"AfterTheResult", [](Side& o, Side&) { return o.state() == GameState::GameFinished; },
     GameState::GameFinished, false, false},
};

INSTANTIATE_TEST_SUITE_P(Phases, PlayerLeftTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The service holds a seat for 1 s only.
class LostServiceTest : public OnlineTest {
  protected:
    LostServiceTest() : OnlineTest({"--rejoin-grace", "1"}) {}
};

TEST_F(LostServiceTest, ALostServiceMidGameSaysConnectionLostOnBothMachines) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return owner->state() == GameState::PlayersTurn; }, 120));
    server.Kill();
    // Both try to come back while the grace time lasts, then give up.
    ASSERT_TRUE(StepUntil([&] { return !owner->h->gm.IsOnline() && !guest->h->gm.IsOnline(); },
                          5 * kSpeed));
    StepUntil([] { return false; }, 1);
    for (Side* s : {owner.get(), guest.get()}) {
        EXPECT_TRUE(s->Logged("The connection dropped; coming back to the room"));
        EXPECT_TRUE(s->Logged("Lost the room service"));
        EXPECT_TRUE(s->Logged("The connection is lost with gameState"));
        EXPECT_FALSE(s->Logged("Online Player Left room")) << "nobody left: the line went";
        EXPECT_TRUE(s->link.notice().Showing());
        EXPECT_EQ(s->link.notice().dialog().DialogID, OnlineNotice::kConnectionLost);
        // Not the other player's goodbye: its bubble stays above the screen.
        const auto& bubble = s->h->game.buttonsManagerPlaying().GoodGameByeMessageBubble;
        EXPECT_GT(bubble.localPosition.y, s->h->engine.camera.HalfHeight());
    }
    // Back (Escape) leads to the main menu; Retry (Enter) to a new meeting, which finds the
    // service still gone and says so.
    EXPECT_TRUE(owner->h->engine.keys.Press(platform::GameKey::Escape));
    EXPECT_TRUE(guest->h->engine.keys.Press(platform::GameKey::Enter));
    EXPECT_TRUE(StepUntil([&] { return OnMenu(*owner); }, 5)) << owner->Tail();
    EXPECT_TRUE(StepUntil(
        [&] {
            return guest->h->game.scenes().CurrentScene() == GameScene::_07_Server_ &&
                   guest->link.notice().Showing() &&
                   guest->link.notice().dialog().DialogID == std::string(OnlineNotice::kNoServer);
        },
        15))
        << guest->Tail();
    EXPECT_EQ(owner->state(), GameState::Idle);
}

}  // namespace
}  // namespace online_test
