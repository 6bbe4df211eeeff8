// Pictures of the online game's notices to look at: the result dialog on a Spanish and a
// Japanese table, the connection-lost notice on both, and the no-server notice in each of the
// nine languages (each one a Retry of the last); the notice that waits for a dropped opponent
// and the one that says it left, on a phone, a large and a tablet screen, the latter in each of
// the nine languages; and the connecting screens of a code room (the owner waiting, the
// guest's keypad, both screens once the swords cross) in each of the nine languages on a phone
// and in one on the other two screens; the lobby's notice of an opponent who left before the
// deal. Written only when TARABEL_ONLINE_SHOTS names a folder:
//     TARABEL_ONLINE_SHOTS=/tmp/online build/tests/online/test_online --gtest_filter='*Pictures*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "menus/buttons_manager_main_menu.h"
#include "menus/menus.h"
#include "online/connecting_screen.h"
#include "online_fixture.h"
#include "platform/sdl/offscreen.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/language_manager.h"

namespace online_test {
namespace {

class OnlinePictures : public OnlineTest {
  protected:
    void Shoot(Side& s, const std::string& name) {
        platform::Engine& e = s.h->engine;
        platform::OffscreenRenderer renderer(e.camera.screenWidth, e.camera.screenHeight,
                                             e.resources, e.log);
        ASSERT_TRUE(renderer.ok());
        renderer.Draw(e);
        EXPECT_TRUE(renderer.SavePng(folder_ + "/" + name + ".png")) << name;
    }
    std::string folder_;
};

TEST_F(OnlinePictures, OfTheResultTheLostConnectionAndTheUnreachableService) {
    const char* folder = std::getenv("TARABEL_ONLINE_SHOTS");
    if (!folder) GTEST_SKIP() << "set TARABEL_ONLINE_SHOTS to a folder to write the pictures";
    folder_ = folder;
    owner->h->game.settings().SetSelectedLanguage("es");
    guest->h->game.settings().SetSelectedLanguage("ja");
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    // The fixture meets from the main menu without the play press that takes its buttons away.
    for (Side* s : {owner.get(), guest.get()}) s->h->game.menus().mainMenu().HideButtons();
    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60));
    for (Side* s : {owner.get(), guest.get()}) {
        Buttons_Manager_Playing& b = s->h->game.buttonsManagerPlaying();
        ASSERT_TRUE(StepUntil([&] { return b.RematchDialogUp(); }, 10));
    }
    StepUntil([] { return false; }, 0.5);
    Shoot(*owner, "es_result");
    Shoot(*guest, "ja_result");

    server.Kill();
    ASSERT_TRUE(StepUntil(
        [&] { return owner->link.notice().Showing() && guest->link.notice().Showing(); }, 250));
    StepUntil([] { return false; }, 1);
    Shoot(*owner, "es_connection_lost");
    Shoot(*guest, "ja_connection_lost");

    // Retry meets again and finds nobody: the no-server notice, in one language after another.
    OnlineNotice& notice = owner->link.notice();
    Buttons_Manager_Playing& buttons = owner->h->game.buttonsManagerPlaying();
    for (const char* language : {"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"}) {
        owner->h->game.settings().SetSelectedLanguage(language);
        owner->h->engine.keys.Press(platform::GameKey::Enter);
        StepUntil([&] { return !notice.Showing(); }, 2);
        ASSERT_TRUE(StepUntil([&] { return notice.Showing(); }, 15)) << language;
        StepUntil([] { return false; }, 1);
        EXPECT_GT(buttons.RematchDialogBox.localPosition.x, owner->h->engine.camera.HalfWidth())
            << "the old game's dialog went with it";
        Shoot(*owner, std::string(language) + "_no_server");
    }
}

TEST_F(OnlinePictures, OfTheWaitingAndTheOpponentLeftNotices) {
    const char* folder = std::getenv("TARABEL_ONLINE_SHOTS");
    if (!folder) GTEST_SKIP() << "set TARABEL_ONLINE_SHOTS to a folder to write the pictures";
    folder_ = folder;
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{1024, 768}}) {
        const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
        owner = std::make_unique<Side>(31, "Ana", size.width, size.height);
        guest = std::make_unique<Side>(47, "Lu", size.width, size.height);
        for (Side* s : {owner.get(), guest.get()}) s->net.serverUrl = server.RoomsUrl();
        owner->h->game.settings().SetSelectedLanguage("es");
        guest->h->game.settings().SetSelectedLanguage("ja");
        Meet();
        ASSERT_FALSE(HasFatalFailure());
        for (Side* s : {owner.get(), guest.get()}) s->h->game.menus().mainMenu().HideButtons();

        // Ana's connection is down, as the guest's table shows it.
        ASSERT_TRUE(StepUntil(
            [&] {
                return owner->state() == GameState::PlayersTurn &&
                       guest->state() == GameState::EnemysTurn && guest->human.Idle();
            },
            30 * 60));
        const platform::room::Player ana =
            *guest->net.room().FindPlayer(owner->net.room().LocalActorNumber());
        guest->net.OnPlayerInactive(ana);
        StepUntil([] { return false; }, 0.5);
        Shoot(*guest, "ja_waiting_" + tag);
        guest->net.OnPlayerActive(ana);

        // Lu's game closes in Ana's turn: the computer takes the seat.
        ASSERT_TRUE(StepUntil(
            [&] { return owner->state() == GameState::PlayersTurn && owner->human.Idle(); },
            30 * 60));
        guest.reset();
        ASSERT_TRUE(StepUntil([&] { return owner->link.status.leftNotice() != nullptr; }, 15));
        StepUntil([] { return false; }, 1);
        Shoot(*owner, "es_opponent_left_" + tag);
        if (size.width != 1280) continue;
        for (const char* language : {"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"}) {
            owner->h->game.settings().SetSelectedLanguage(language);
            owner->h->game.buttonsManagerPlaying().ShowGoodGameByeMessageBubble();
            owner->link.SayOpponentLeft(true);
            StepUntil([] { return false; }, 0.6);
            Shoot(*owner, std::string(language) + "_opponent_left");
        }
    }
}

TEST_F(OnlinePictures, OfTheConnectingScreens) {
    const char* folder = std::getenv("TARABEL_ONLINE_SHOTS");
    if (!folder) GTEST_SKIP() << "set TARABEL_ONLINE_SHOTS to a folder to write the pictures";
    folder_ = folder;
    struct Shot {
        const char* language;
        int width, height;
    };
    std::vector<Shot> shots;
    for (const char* language : {"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"}) {
        shots.push_back({language, 1280, 720});
    }
    shots.push_back({"de", 1920, 1080});
    shots.push_back({"de", 1024, 768});
    for (const Shot& shot : shots) {
        const std::string tag = std::string(shot.language) + "_" + std::to_string(shot.width) +
                                "x" + std::to_string(shot.height);
        owner = std::make_unique<Side>(31, "Ana_Maria", shot.width, shot.height);
        guest = std::make_unique<Side>(47, "Lu", shot.width, shot.height);
        for (Side* s : {owner.get(), guest.get()}) {
            s->net.serverUrl = server.RoomsUrl();
            s->h->game.settings().SetSelectedLanguage(shot.language);
        }
        owner->net.countryCode = [] { return std::string("ES"); };
        guest->net.countryCode = [] { return std::string("JP"); };
        // The lobby is entered here without the play press that takes the menu away.
        ChooseInLobby(*owner, &Lobby::LockButton);
        ASSERT_FALSE(HasFatalFailure());
        owner->h->game.menus().mainMenu().HideButtons();
        ASSERT_TRUE(StepUntil(
            [&] { return owner->h->game.online().connecting->roomCode().touch->enabled; }, 10));
        StepUntil([] { return false; }, 1);
        Shoot(*owner, "connecting_waiting_" + tag);
        ChooseInLobby(*guest, &Lobby::KeyButton);
        ASSERT_FALSE(HasFatalFailure());
        guest->h->game.menus().mainMenu().HideButtons();
        ConnectingScreen& joiner = *guest->h->game.online().connecting;
        ASSERT_TRUE(StepUntil([&] { return joiner.password().Digit(0).Touchable(); }, 10));
        guest->h->engine.keys.Type({.typed = owner->net.roomNumber.substr(0, 2)});
        StepUntil([] { return false; }, 0.3);
        Shoot(*guest, "connecting_keypad_" + tag);
        guest->h->engine.keys.Type({.typed = owner->net.roomNumber.substr(2)});
        ASSERT_TRUE(StepUntil([&] { return owner->link.gameStarting && guest->link.gameStarting; },
                              20));
        StepUntil([] { return false; }, 1);
        Shoot(*owner, "connecting_both_in_owner_" + tag);
        Shoot(*guest, "connecting_both_in_guest_" + tag);
    }
}

TEST_F(OnlinePictures, OfTheLobbyAfterAnEarlyLeave) {
    const char* folder = std::getenv("TARABEL_ONLINE_SHOTS");
    if (!folder) GTEST_SKIP() << "set TARABEL_ONLINE_SHOTS to a folder to write the pictures";
    folder_ = folder;
    for (const char* language : {"es", "ja"}) {
        owner = std::make_unique<Side>(31, "Ana");
        guest = std::make_unique<Side>(47, "Lu");
        for (Side* s : {owner.get(), guest.get()}) {
            s->net.serverUrl = server.RoomsUrl();
            s->h->game.settings().SetSelectedLanguage(language);
        }
        ASSERT_NO_FATAL_FAILURE(OpenCodeRoom());
        guest->net.Connect(ConnectMode::Key);
        ASSERT_TRUE(StepUntil([&] { return owner->link.gameStarting; }, 30));
        guest.reset();
        OnlinePlay& online = owner->h->game.online();
        ASSERT_TRUE(StepUntil(
            [&] { return online.lobby && online.lobby->ExitButton().Touchable(); }, 15));
        owner->h->game.menus().mainMenu().HideButtons();
        StepUntil([] { return false; }, 0.5);
        Shoot(*owner, std::string(language) + "_lobby_left_before_deal");
    }
}

}  // namespace
}  // namespace online_test
