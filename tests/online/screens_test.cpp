// The lobby, the connecting screen and the code keypad, pressed as a player would, against the
// real room service.
#include <gtest/gtest.h>

#include "online/connecting_screen.h"
#include "online/lobby.h"
#include "online_fixture.h"
#include "platform/room/room_client.h"
#include "settings/language_manager.h"
#include "table/card.h"
#include "table/deck.h"

namespace online_test {
namespace {

bool SameHue(const platform::Color& a, const platform::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class ScreensTest : public OnlineTest {
  protected:
    OnlinePlay& online() { return owner->h->game.online(); }
    std::string Word(const char* key) { return owner->h->game.languageManager().GetWord(key); }

    // From the main menu into the lobby, then a tap on one of its buttons.
    void Choose(ui::Button& (Lobby::*button)()) {
        ASSERT_TRUE(StepUntil([&] { return OnMenu(*owner); }, 60));
        owner->h->gm.gameLocation = GameLocation::OnLine;
        owner->h->game.scenes().GoToSceneWithDelay(GameScene::_06_Lobby_, 0);
        ASSERT_TRUE(StepUntil(
            [&] { return online().lobby && online().lobby->ExitButton().Touchable(); }, 10));
        (online().lobby->*button)().node().touch->onClick();
        ASSERT_TRUE(StepUntil([&] { return online().connecting != nullptr; }, 10));
    }
    Password& Keypad() { return online().connecting->password(); }
    bool KeypadReady() { return online().connecting && Keypad().Digit(0).Touchable(); }
};

TEST_F(ScreensTest, TheKeypadTakesFourDigitsAndAWrongCodeShakesOut) {
    Choose(&Lobby::KeyButton);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return KeypadReady(); }, 10));
    Password& pad = Keypad();

    pad.Tap(-1);  // nothing to take back
    EXPECT_EQ(pad.PasswordText(), "");
    pad.Tap(7);
    owner->h->Run(1 / 60.f);
    const Card& seven = *owner->h->deck.GetCardWithID(7);
    EXPECT_TRUE(owner->h->engine.tweens.IsTweening(seven.node())) << "the sevens shake";
    pad.Tap(-1);
    EXPECT_EQ(pad.PasswordText(), "");

    for (int d : {0, 0, 0, 1}) pad.Tap(d);
    pad.Tap(5);  // a fifth digit is not taken
    EXPECT_EQ(pad.PasswordText(), "0001");
    EXPECT_FALSE(pad.Digit(3).Touchable()) << "the keypad rests while the code is looked up";
    // No room has that code: the field shakes empty, the reason shows, a new code may come.
    ASSERT_TRUE(
        StepUntil([&] { return pad.PasswordText().empty() && pad.Digit(3).Touchable(); }, 10));
    EXPECT_EQ(online().connecting->notice().text->text, Word("_WRONG_CODE_"));
    EXPECT_FALSE(owner->net.room().InRoom());
}

TEST_F(ScreensTest, AClosedRoomIsAWrongCodeToo) {
    // A closed room holding the code; the game is online meanwhile, so the wall clock is paced.
    owner->h->gm.gameLocation = GameLocation::OnLine;
    platform::room::RoomClient closer;
    ASSERT_TRUE(closer.Connect(server.RoomsUrl(), "tarabel515", "1.0.0"));
    ASSERT_TRUE(StepUntil(
        [&] {
            closer.Poll();
            return closer.IsConnected();
        },
        5));
    platform::room::RoomOptions closed;
    closed.open = false;
    closed.properties.Set("C0", platform::room::Value("4321"));
    closed.lobbyProperties = {"C0"};
    closed.lobby = owner->net.sqlLobby;
    ASSERT_TRUE(closer.CreateRoom("4321", closed));
    ASSERT_TRUE(StepUntil(
        [&] {
            closer.Poll();
            return closer.InRoom();
        },
        5));

    Choose(&Lobby::KeyButton);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return KeypadReady(); }, 10));
    for (int d : {4, 3, 2, 1}) Keypad().Tap(d);
    ASSERT_TRUE(StepUntil([&] { return Keypad().PasswordText().empty(); }, 10));
    EXPECT_EQ(online().connecting->notice().text->text, Word("_WRONG_CODE_"));
    EXPECT_FALSE(owner->net.room().InRoom());
}

TEST_F(ScreensTest, TheRoomCodeIsSharedToTheClipboardWithANotice) {
    Choose(&Lobby::LockButton);
    ASSERT_FALSE(HasFatalFailure());
    ConnectingScreen& screen = *online().connecting;
    ASSERT_TRUE(StepUntil([&] { return screen.roomCode().touch->enabled; }, 10));
    EXPECT_TRUE(StepUntil(
        [&] { return SameHue(screen.statusImage().sprite->tint, ConnectingScreen::kGreen); }, 2));
    screen.roomCode().touch->onClick();
    StepUntil([] { return false; }, 1);
    const auto& desktop = static_cast<platform::RecordingDesktop&>(owner->h->engine.desktop());
    EXPECT_EQ(desktop.clipboard, screen.ShareCodeText());
    EXPECT_NE(desktop.clipboard.find(owner->net.roomNumber), std::string::npos);
    EXPECT_EQ(desktop.clipboard.back(), '\n');
    EXPECT_EQ(screen.notice().text->text, Word("_SHARE_NOTICE_"));
}

TEST_F(ScreensTest, AnUnreachableServiceTurnsTheLightRedWithAReason) {
    const std::string url = server.RoomsUrl();
    server.Kill();
    owner->net.serverUrl = url;
    Choose(&Lobby::RandomButton);
    ASSERT_FALSE(HasFatalFailure());
    ConnectingScreen& screen = *online().connecting;
    ASSERT_TRUE(StepUntil(
        [&] { return SameHue(screen.statusImage().sprite->tint, ConnectingScreen::kRed); }, 15));
    EXPECT_EQ(screen.notice().text->text, Word("_SERVER_UNREACHABLE_"));
    EXPECT_TRUE(StepUntil([&] { return screen.exitButton().Touchable(); }, 2));
    // The exit leads back to the main menu.
    screen.exitButton().node().touch->onClick();
    EXPECT_TRUE(StepUntil([&] { return OnMenu(*owner); }, 5));
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

// A room whose owner wrote a stock order that is not one: the guest logs it, refuses it and
// waits, and deals from the first valid order that comes.
TEST_F(OnlineTest, AGuestWaitsForAValidStockOrderBeforeItDeals) {
    guest->h->gm.gameLocation = GameLocation::OnLine;
    platform::room::RoomClient host;
    ASSERT_TRUE(host.Connect(server.RoomsUrl(), "tarabel515", "1.0.0"));
    ASSERT_TRUE(StepUntil(
        [&] {
            host.Poll();
            return host.IsConnected();
        },
        5));
    platform::room::RoomOptions room;
    room.properties.Set("C0", platform::room::Value("2468"));
    room.properties.Set("shuffledCardsIDs", platform::room::Value(std::vector<int32_t>{0, 0, 1}));
    room.lobbyProperties = {"C0"};
    room.lobby = guest->net.sqlLobby;
    ASSERT_TRUE(host.CreateRoom("2468", room));
    ASSERT_TRUE(StepUntil(
        [&] {
            host.Poll();
            return host.InRoom();
        },
        5));

    ASSERT_TRUE(StepUntil(
        [&] {
            host.Poll();
            return OnMenu(*guest);
        },
        60));
    guest->net.currentRoomKey = "2468";
    guest->net.Connect(ConnectMode::Key);
    ASSERT_TRUE(StepUntil(
        [&] {
            host.Poll();
            return guest->InOnlineGame();
        },
        20));
    StepUntil(
        [&] {
            host.Poll();
            return false;
        },
        5);
    EXPECT_EQ(guest->state(), GameState::ShuffleCards) << "no deal from a broken order";
    EXPECT_TRUE(guest->Logged("TARABEL515: Dropped the message shuffledCardsIDs"));
    EXPECT_TRUE(guest->link.shuffledOnlineCards().empty());

    std::vector<int32_t> order(40);
    for (int32_t i = 0; i < 40; ++i) order[size_t(i)] = (i * 7) % 40;
    ASSERT_TRUE(host.SetRoomProperties({{"shuffledCardsIDs", platform::room::Value(order)}}));
    ASSERT_TRUE(StepUntil(
        [&] {
            host.Poll();
            return guest->state() >= GameState::Dealing;
        },
        10));
    EXPECT_EQ(guest->link.shuffledOnlineCards(), order);
}

}  // namespace
}  // namespace online_test
