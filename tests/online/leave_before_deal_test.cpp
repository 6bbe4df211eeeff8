// An opponent who leaves before the first deal, through two games and the real room service:
// there is no game to finish, so the player who stays goes back to the lobby and is told why.
#include <gtest/gtest.h>

#include "online/lobby.h"
#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/language_manager.h"

namespace online_test {
namespace {

struct EarlyLeave {
    const char* name;
    // When the guest goes, as the two games show it.
    std::function<bool(Side& owner, Side& guest)> when;
    bool byExitButton;  // else its game closes
};

class LeaveBeforeDealTest : public OnlineTest, public ::testing::WithParamInterface<EarlyLeave> {};

bool Dealing(Side& o, Side& g) {
    return o.InOnlineGame() && g.InOnlineGame() && o.state() <= GameState::Dealing;
}

TEST_P(LeaveBeforeDealTest, TheOneWhoStaysGoesBackToTheLobbyWithANotice) {
    const EarlyLeave& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenCodeRoom());
    guest->net.Connect(ConnectMode::Key);
    ASSERT_TRUE(StepUntil([&] { return c.when(*owner, *guest); }, 30)) << owner->Tail();

    if (c.byExitButton) {
        guest->h->game.buttonsManagerPlaying().LeaveGame();
    } else {
        guest.reset();
    }
    OnlinePlay& online = owner->h->game.online();
    ASSERT_TRUE(StepUntil(
        [&] {
            return owner->h->game.scenes().CurrentScene() == GameScene::_06_Lobby_ && online.lobby;
        },
        10))
        << "in " << Name(owner->state()) << "\n"
        << owner->Tail();
    const platform::Node& notice = online.lobby->Notice();
    EXPECT_TRUE(notice.text->visible);
    EXPECT_EQ(notice.text->text, owner->h->game.languageManager().GetWord("_LEFT_BEFORE_DEAL_"));
    EXPECT_TRUE(online.lobby->NoticePlate().sprite->visible) << "readable over the flying deck";
    EXPECT_FALSE(owner->net.room().IsConnected());
    EXPECT_FALSE(owner->link.gameStarting);
    EXPECT_EQ(owner->state(), GameState::Idle);
    // Nor does a play scene open later, or the computer play a game nobody dealt.
    StepUntil([] { return false; }, 4);
    EXPECT_EQ(owner->h->game.scenes().CurrentScene(), GameScene::_06_Lobby_);
    EXPECT_FALSE(owner->Logged("The computer plays the other side")) << owner->Tail();
}

const EarlyLeave kEarly[] = {
    {"ClosedBeforeThePlaySceneOpens",
     [](Side& o, Side&) {
         return o.link.gameStarting && o.h->game.scenes().CurrentScene() != GameScene::_08_Playing_;
     },
     false},
    {"ClosedDuringTheDeal", Dealing, false},
    {"ExitButtonDuringTheDeal", Dealing, true},
};

INSTANTIATE_TEST_SUITE_P(Moments, LeaveBeforeDealTest, ::testing::ValuesIn(kEarly),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace online_test
