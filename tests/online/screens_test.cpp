// The lobby, the connecting screen and the code keypad, pressed as a player would, against the
// real room service.
#include <gtest/gtest.h>

#include "online/connecting_screen.h"
#include "online/lobby.h"
#include "online_fixture.h"
#include "platform/room/room_client.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "table/card.h"
#include "table/deck.h"

namespace online_test {
namespace {

// Compares red, green and blue exactly and leaves alpha out, so a partly faded light still matches
// its colour.
bool SameHue(const platform::Color& a, const platform::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class ScreensTest : public OnlineTest {
  protected:
    OnlinePlay& online() { return owner->h->game.online(); }
    std::string Word(const char* key) { return owner->h->game.languageManager().GetWord(key); }

    // From the main menu into the lobby, then a tap on one of its buttons.
    void Choose(ui::Button& (Lobby::*button)()) { ChooseInLobby(*owner, button); }
    void Choose(Side& s, ui::Button& (Lobby::*button)()) { ChooseInLobby(s, button); }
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
    // The card with ID 7 answers to the tapped digit 7. Only one frame has run since the tap, so
    // its shake is still in progress when the tweens are asked.
    const Card& seven = *owner->h->deck.GetCardWithID(7);
    EXPECT_TRUE(owner->h->engine.tweens.IsTweening(seven.node())) << "the sevens shake";
    pad.Tap(-1);
    EXPECT_EQ(pad.PasswordText(), "");

    // The fourth digit completes the code and starts the lookup by itself, with no confirm key.
    // The text is then 0001 and stays so when 5 is tapped.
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

// The keyboard types on the keypad as the mouse taps it: digits and Backspace; a letter is no
// key of it.
TEST_F(ScreensTest, TheKeyboardTypesTheCode) {
    Choose(&Lobby::KeyButton);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return KeypadReady(); }, 10));
    Password& pad = Keypad();
    platform::Keys& keys = owner->h->engine.keys;
    EXPECT_TRUE(keys.Type({.typed = "12"}));
    EXPECT_EQ(pad.PasswordText(), "12");
    EXPECT_TRUE(keys.Type({.backspace = true}));
    EXPECT_TRUE(keys.Type({.typed = "a"}));
    EXPECT_EQ(pad.PasswordText(), "1");
    EXPECT_TRUE(keys.Press(platform::GameKey::Enter)) << "taken, nothing behind hears it";
    EXPECT_TRUE(keys.Type({.typed = "9990"}));  // the fourth digit sends; the fifth is refused
    EXPECT_EQ(pad.PasswordText(), "1999");
    ASSERT_TRUE(
        StepUntil([&] { return pad.PasswordText().empty() && pad.Digit(3).Touchable(); }, 10));
}

TEST_F(ScreensTest, TheRoomCodeIsSharedToTheClipboardWithANotice) {
    Choose(&Lobby::LockButton);
    ASSERT_FALSE(HasFatalFailure());
    ConnectingScreen& screen = *online().connecting;
    ASSERT_TRUE(StepUntil([&] { return screen.roomCode().touch->enabled; }, 10));
    EXPECT_TRUE(StepUntil(
        [&] { return SameHue(screen.statusImage().sprite->tint, ConnectingScreen::kGreen); }, 2));
    screen.roomCode().touch->onClick();
    // The condition never holds, so StepUntil runs to its limit and gives the tap time to act; its
    // false result is expected and goes unchecked.
    StepUntil([] { return false; }, 1);
    // The cast has no runtime check: it relies on the headless engine holding a RecordingDesktop,
    // whose clipboard can be read back.
    const auto& desktop = static_cast<platform::RecordingDesktop&>(owner->h->engine.desktop());
    EXPECT_EQ(desktop.clipboard, screen.ShareCodeText());
    EXPECT_NE(desktop.clipboard.find(owner->net.roomNumber), std::string::npos);
    EXPECT_EQ(desktop.clipboard.back(), '\n');
    EXPECT_EQ(screen.notice().text->text, Word("_SHARE_NOTICE_"));
}

TEST_F(ScreensTest, AnUnreachableServiceSaysSoOnAPlateWithRetryAndBack) {
    const std::string url = server.RoomsUrl();
    server.Kill();
    owner->net.serverUrl = url;
    Choose(&Lobby::RandomButton);
    ASSERT_FALSE(HasFatalFailure());
    OnlineNotice& notice = owner->link.notice();
    ASSERT_TRUE(StepUntil([&] { return notice.Showing(); }, 15));
    EXPECT_EQ(notice.dialog().DialogID, OnlineNotice::kNoServer);
    EXPECT_EQ(notice.dialog().title().text->text, Word("_SERVER_UNREACHABLE_"));
    EXPECT_EQ(notice.dialog().ok().label()->text->text, Word("_RETRY_"));
    EXPECT_EQ(notice.dialog().cancel().label()->text->text, Word("_BACK_"));
    ConnectingScreen& screen = *online().connecting;
    EXPECT_TRUE(StepUntil(
        [&] { return SameHue(screen.statusImage().sprite->tint, ConnectingScreen::kRed); }, 2));
    // The plate lies in front of every picture of the screen.
    EXPECT_LT(notice.dialog().node().WorldPosition().z, screen.statusImage().WorldPosition().z);
    // Retry (Enter) meets again; with the service still gone the plate comes back.
    const int loads = owner->h->game.scenes().LoadCount();
    EXPECT_TRUE(owner->h->engine.keys.Press(platform::GameKey::Enter));
    ASSERT_TRUE(StepUntil(
        [&] { return owner->h->game.scenes().LoadCount() > loads && notice.Showing(); }, 15));
    EXPECT_EQ(owner->h->game.scenes().CurrentScene(), GameScene::_07_Server_);
    // Back (Escape) leads to the main menu.
    EXPECT_TRUE(owner->h->engine.keys.Press(platform::GameKey::Escape));
    EXPECT_TRUE(StepUntil([&] { return OnMenu(*owner); }, 5));
    EXPECT_FALSE(notice.Showing());
}

// After a game, a new code room, and the keypad that looks for one, wait for nobody: the last
// opponent's name and flag are gone until someone joins.
class NewRoomTest : public ScreensTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewRoomTest, ANewRoomShowsNoOpponentUntilOneJoins) {
    const bool keypad = GetParam();
    owner->h->game.settings().SetUserName("Ana");
    guest->h->game.settings().SetUserName("Lu");
    owner->net.countryCode = [] { return std::string("ES"); };
    guest->net.countryCode = [] { return std::string("JP"); };
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    owner->net.watch.roomCode = nullptr;  // Meet's watch looked at a code of its own
    ASSERT_TRUE(StepUntil([&] { return owner->link.remotePlayerUserName == "Lu"; }, 10));
    owner->h->game.buttonsManagerPlaying().LeaveGame();
    ASSERT_TRUE(StepUntil([&] { return OnMenu(*owner); }, 10));
    Choose(keypad ? &Lobby::KeyButton : &Lobby::LockButton);
    ASSERT_FALSE(HasFatalFailure());
    ConnectingScreen& screen = *online().connecting;
    ASSERT_TRUE(StepUntil(
        [&] {
            return keypad ? screen.password().Digit(0).Touchable()
                          : screen.roomCode().touch->enabled;
        },
        10));
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(owner->link.remotePlayerUserName, "");
    EXPECT_EQ(owner->link.remotePlayerIsoCode, "onu");
    platform::Node* name = screen.remoteName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text->text, "");
    EXPECT_FALSE(screen.namePlate(false).sprite->visible);
    EXPECT_FALSE(screen.flag(false).sprite->visible);
    // The player's own flag and name stand on both screens, the keypad's too.
    EXPECT_TRUE(screen.flag(true).sprite->visible);
    EXPECT_EQ(screen.flag(true).sprite->picture, "WorldFlags/flag-es");
    EXPECT_TRUE(screen.namePlate(true).sprite->visible);
}

INSTANTIATE_TEST_SUITE_P(Screens, NewRoomTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Keypad" : "CodeRoom"; });

// Two players from Spain and Japan meet, by a code and at random (where the guest may join
// before its connecting screen is up): each connecting screen shows both flags (its own and
// the other's) and the names on plates; before the guest comes the owner's screen shows
// nobody beside it.
class MeetingScreensTest : public ScreensTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MeetingScreensTest, BothScreensShowBothFlagsAndTheNamesOnPlates) {
    const bool byCode = GetParam();
    owner->net.countryCode = [] { return std::string("ES"); };
    guest->net.countryCode = [] { return std::string("JP"); };
    Choose(*owner, byCode ? &Lobby::LockButton : &Lobby::RandomButton);
    ASSERT_FALSE(HasFatalFailure());
    ConnectingScreen& host = *online().connecting;
    ASSERT_TRUE(StepUntil([&] { return owner->net.room().InRoom(); }, 10));
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(host.flag(true).sprite->picture, "WorldFlags/flag-es");
    EXPECT_TRUE(host.flag(true).sprite->visible);
    EXPECT_FALSE(host.flag(false).sprite->visible) << "nobody has joined";
    EXPECT_FALSE(host.namePlate(false).sprite->visible);
    EXPECT_TRUE(host.namePlate(true).sprite->visible);
    EXPECT_EQ(host.roomCodePlate().sprite->visible, byCode);

    Choose(*guest, byCode ? &Lobby::KeyButton : &Lobby::RandomButton);
    ASSERT_FALSE(HasFatalFailure());
    ConnectingScreen& joiner = *guest->h->game.online().connecting;
    if (byCode) {
        ASSERT_TRUE(StepUntil([&] { return joiner.password().Digit(0).Touchable(); }, 10));
        guest->h->engine.keys.Type({.typed = owner->net.roomNumber});
    }
    // Both screens, once the swords have crossed and before the table opens.
    auto crossed = [](Side& s) { return s.link.gameStarting && s.h->game.online().connecting; };
    ASSERT_TRUE(StepUntil([&] { return crossed(*owner) && crossed(*guest); }, 20)) << guest->Tail();
    StepUntil([] { return false; }, 0.5);
    struct Case {
        ConnectingScreen& screen;
        const char *mine, *theirs, *myName, *theirName;
    };
    for (const Case& c :
         {Case{host, "es", "jp", "Ana", "Lu"}, Case{joiner, "jp", "es", "Lu", "Ana"}}) {
        SCOPED_TRACE(c.myName);
        EXPECT_EQ(c.screen.flag(true).sprite->picture, std::string("WorldFlags/flag-") + c.mine);
        EXPECT_EQ(c.screen.flag(false).sprite->picture, std::string("WorldFlags/flag-") + c.theirs);
        EXPECT_TRUE(c.screen.flag(true).sprite->visible);
        EXPECT_TRUE(c.screen.flag(false).sprite->visible);
        for (bool local : {true, false}) {
            const platform::Node& plate = c.screen.namePlate(local);
            EXPECT_TRUE(plate.sprite->visible);
            EXPECT_EQ(
                plate.Find(local ? "localPlayerUserName" : "remotePlayerUserName")->text->text,
                local ? c.myName : c.theirName);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MeetingScreensTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByCode" : "AtRandom"; });

// The lobby's choices are event notes for the maker's web service, as the other notes are.
TEST_F(ScreensTest, TheLobbysChoicesAreSentAsEventNotes) {
    struct Case {
        ui::Button& (Lobby::*button)();
        const char* note;
    };
    for (const Case c : {Case{&Lobby::RandomButton, "StartRandomGame"},
                         Case{&Lobby::LockButton, "StartPrivateGameWithLock"},
                         Case{&Lobby::KeyButton, "StartPrivateGameWithKey"}}) {
        Choose(c.button);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(owner->Logged(std::string("message=") + c.note)) << c.note;
        online().connecting->GoBackTomainMenu();
        ASSERT_TRUE(StepUntil([&] { return OnMenu(*owner); }, 5));
    }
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
