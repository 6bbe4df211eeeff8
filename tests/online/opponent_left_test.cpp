// What the player who stays is told when the other one goes, through two games and the real room
// service: the opponent-left notice (that the computer plays on, mid-game), which is not the
// plate of a lost connection; and the notices over the table hide no card face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/language_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"

namespace online_test {
namespace {

// The card faces a plate lies over, by name ("4 of Espadas in Trash"); empty when none.
std::string FacesUnder(Side& s, const platform::Node& plate) {
    const platform::Vec3 at = plate.WorldPosition();
    const float pw = plate.sprite->size.x / 2, ph = plate.sprite->size.y / 2;
    std::string under;
    for (const Card* each : s.h->deck.CardsList) {
        const Card& card = *each;
        if (card.Facing != CardFacing::Up || !card.node().active()) continue;
        const platform::Vec3 c = card.node().WorldPosition();
        const float scale = std::abs(card.node().LossyScale().x);
        const float tilt = std::abs(card.node().WorldEuler().z) * 3.14159265f / 180;
        const float w = Card::kWidth * scale, h = Card::kHeight * scale;
        const float rx = (w * std::cos(tilt) + h * std::sin(tilt)) / 2;
        const float ry = (h * std::cos(tilt) + w * std::sin(tilt)) / 2;
        if (std::abs(c.x - at.x) < rx + pw && std::abs(c.y - at.y) < ry + ph) {
            under += card.Suit + std::to_string(card.Rank) + " ";
        }
    }
    return under;
}

class OpponentLeftTest;

struct LeaveCase {
    const char* name;
    // The owner's table when the guest goes.
    std::function<bool(Side& owner)> when;
    std::function<void(OpponentLeftTest&)> leave;
    const char* word;  // what the owner is told
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class OpponentLeftTest : public OnlineTest, public ::testing::WithParamInterface<LeaveCase> {
  public:
    using OnlineTest::guest;
    using OnlineTest::StepUntil;
};

bool MidGame(Side& o) {
    return o.state() == GameState::PlayersTurn && o.human.Idle();
}

TEST_P(OpponentLeftTest, ThePlayerWhoStaysIsToldOnAPlateThatHidesNoCard) {
    const LeaveCase& c = GetParam();
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return c.when(*owner); }, 30 * 60)) << owner->Tail();
    c.leave(*this);
    OnlineStatus& status = owner->link.status;
    ASSERT_TRUE(StepUntil([&] { return status.leftNotice() != nullptr; }, 15)) << owner->Tail();
    StepUntil([] { return false; }, 1);
    platform::Node& plate = *status.leftNotice();
    // The words as wrapped to the plate.
    auto oneLine = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    EXPECT_EQ(oneLine(plate.Find("Text")->text->text),
              oneLine(owner->h->game.languageManager().GetWord(c.word)));
    EXPECT_FALSE(owner->link.notice().Showing()) << "not the plate of a lost connection";
    if (owner->state() < GameState::PlayerWins) {
        EXPECT_EQ(FacesUnder(*owner, plate), "");
    }
    // It stands a few seconds, and the game goes on under it.
    EXPECT_TRUE(StepUntil([&] { return status.leftNotice() == nullptr; }, 8));
    EXPECT_FALSE(owner->net.room().IsConnected());
}

const LeaveCase kLeaves[] = {
    // Its game closes: the service tells the owner the player is gone.
    {"ClosedMidGame", MidGame, [](OpponentLeftTest& t) { t.guest.reset(); },
     "_OPPONENT_LEFT_COMPUTER_"},
    {"ExitButtonMidGame", MidGame,
     [](OpponentLeftTest& t) {
         // Two presses of Escape, as the player leaves the table.
         t.guest->h->engine.keys.Press(platform::GameKey::Escape);
         t.StepUntil([] { return false; }, 0.5);
         t.guest->h->engine.keys.Press(platform::GameKey::Escape);
     },
     "_OPPONENT_LEFT_COMPUTER_"},
    {"NoRematch",
     [](Side& o) {
         return o.state() == GameState::GameFinished &&
                o.h->game.buttonsManagerPlaying().RematchDialogUp();
     },
     [](OpponentLeftTest& t) {
         Buttons_Manager_Playing& b = t.guest->h->game.buttonsManagerPlaying();
         ASSERT_TRUE(t.StepUntil([&] { return b.RematchDialogUp(); }, 15));
         t.guest->h->engine.keys.Press(platform::GameKey::Escape);  // the dialog's No
     },
     "_OPPONENT_LEFT_"},
};

INSTANTIATE_TEST_SUITE_P(Ways, OpponentLeftTest, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

// While the opponent's connection is down, the notice that waits for it hides no card face
// either: it lies over the opponent's hand, whose cards show their backs.
TEST_F(OnlineTest, TheWaitingNoticeHidesNoCardFace) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    for (int turns = 0; turns < 3; ++turns) {
        ASSERT_TRUE(StepUntil(
            [&] {
                return owner->state() == GameState::PlayersTurn &&
                       guest->state() == GameState::EnemysTurn && guest->human.Idle();
            },
            30 * 60));
        const platform::room::Player ana =
            *guest->net.room().FindPlayer(owner->net.room().LocalActorNumber());
        guest->net.OnPlayerInactive(ana);
        platform::Node& plate = guest->link.status.awayNotice();
        ASSERT_TRUE(plate.active());
        EXPECT_EQ(FacesUnder(*guest, plate), "") << "turn " << turns;
        guest->net.OnPlayerActive(ana);
        ASSERT_TRUE(StepUntil([&] { return owner->state() != GameState::PlayersTurn; }, 60));
    }
}

}  // namespace
}  // namespace online_test
