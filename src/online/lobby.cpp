/*
 * Slides four buttons in from beyond the room's edges and out again, and turns one tap into a
 * connection attempt or a way back. Start shows a pending notice, raises the blocker and calls
 * ShowButtons; a tap then locks all the buttons, plays the push and runs that button's action. The
 * three meeting actions go through Choose, which starts connecting while the buttons are still
 * leaving. Room width and height serve as half extents, measured from the centre.
 */
#include "online/lobby.h"

#include <algorithm>

#include "online/network_manager.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"
#include "table/game_manager.h"
#include "table/room.h"

using platform::Ease;
using platform::Vec3;

namespace {

constexpr float kDepth = -45;
constexpr float kSlide = 0.25f;
constexpr float kExitSlide = 0.5f;
// Longer than kExitSlide, the slowest slide, by 0.25, so the buttons are out of view before the
// scene changes.
constexpr float kSceneAfter = 0.75f;
constexpr float kNoticeY = -3.4f;  // under the buttons' labels

ui::ButtonLook Look(const char* picture, const char* word) {
    ui::ButtonLook look;
    look.picture = picture;
    look.size = {2.6f, 2.6f, 0};
    // The exit button passes null for its word, which becomes an empty label here.
    look.label = word ? word : "";
    // The labels sit on the menus' dark plates, so they read over the flying cards.
    look.labelPlate = "PlayScreen/PileCounterCapsule";
    // Narrower than the buttons' pitch of 3, so neighbouring plates keep a gap between them.
    look.labelPlateSize = {2.8f, 1.0f, 0};
    look.labelBox = {2.5f, 0.86f, 0.36f, true};
    look.labelAt = {0, -1.8f, -0.01f};
    look.labelColor = platform::Color::FromHex(0xFBF6E9);
    return look;
}

}  // namespace

Lobby::Lobby(PlayContext& game, Network_Manager& network)
    : game_(game),
      network_(network),
      root_(game.engine().sceneRoot().AddChild("Lobby")),
      blocker_(game, root_, kDepth + 1, 0.333f),
      lock_(game, root_, "LockButton", Look("Online/ButtonLock", "_LOBBY_LOCK_")),
      key_(game, root_, "KeyButton", Look("Online/ButtonKey", "_LOBBY_KEY_")),
      random_(game, root_, "RandomButton", Look("Online/ButtonRandom", "_LOBBY_RANDOM_")),
      exit_(game, root_, "ExitButton", Look("Online/ButtonExit", nullptr)),
      noticePlate_(root_.AddChild("NoticePlate")),
      notice_(root_.AddChild("Notice")) {
    noticePlate_.sprite = platform::Sprite{.picture = "PlayScreen/PileCounterCapsule",
                                           .size = {12, 1.1f, 0}, .visible = false};
    exit_.node().localScale = {0.6f, 0.6f, 1};
    // A tap stops every button, pushes the tapped one, and acts once the push is over.
    auto press = [this](ui::Button& b, void (Lobby::*action)()) {
        // The buttons are members, so the captured reference lasts as long as the lobby. Touch
        // goes off before the push starts, or a second tap during the push could start a second
        // choice.
        b.onClick = [this, &b, action] {
            AllTouchable(false);
            b.Push([this, action] { (this->*action)(); });
        };
    };
    press(lock_, &Lobby::StartPrivateGameWithLock);
    press(key_, &Lobby::StartPrivateGameWithKey);
    press(random_, &Lobby::StartRandomGame);
    press(exit_, &Lobby::GoBackTomainMenu);
}

void Lobby::Start() {
    network_.ShowRoomNumberText(false);
    // Back from a room that could not be made or entered: the reason, for a few seconds.
    if (!network_.lobbyNotice.empty()) {
        // On a narrow room the text gives way: a half width of 5 allows 8.5, and from 6.75 on the
        // limit stays 12.
        const float widest = std::min(12.f, 2 * game_.room().Width() - 1.5f);
        ui::SetFittedText(notice_, game_.languageManager().GetWord(network_.lobbyNotice),
                          {widest, 0.8f, 0.5f});
        notice_.text->color = platform::Color::FromHex(0xFBF6E9);
        notice_.text->bold = true;
        notice_.localPosition = {0, kNoticeY, kDepth - 0.01f};
        const float width =
            game_.engine().desktop().TextWidth(notice_.text->text, notice_.text->height, true);
        noticePlate_.localPosition = {0, kNoticeY, kDepth};
        // The plate follows the measured text with 0.6 to spare on each side: a text 6 wide gets a
        // plate of 7.2. In a narrow room the widest plate is 2 * Width - 0.3, just inside the
        // edges.
        noticePlate_.sprite->size.x = std::min(widest, width) + 1.2f;
        noticePlate_.sprite->visible = true;
        game_.engine().tweens.DelayedCall(notice_, 4, [this] {
            notice_.text->visible = false;
            noticePlate_.sprite->visible = false;
        });
        // Cleared once shown, so the next visit to the lobby does not repeat an old reason.
        network_.lobbyNotice.clear();
    }
    blocker_.Block(true);
    ShowButtons();
}

void Lobby::AllTouchable(bool on) {
    for (ui::Button* b : {&lock_, &key_, &random_, &exit_}) b->SetTouchable(on);
}

// The button takes no taps while it moves and gets its touch back on arrival, each on its own: the
// exit button, with the longer slide, wakes last.
void Lobby::Slide(ui::Button& button, Vec3 from, Vec3 to, float time) {
    button.SetTouchable(false);
    button.node().localPosition = from;
    game_.engine()
        .tweens.LocalMove(button.node(), to, time)
        .SetEase(Ease::OutBack)
        .OnComplete([&button] { button.SetTouchable(true); });
}

// Each start lies 2 beyond an edge. With a half width of 9, lock comes from -11 to -4 and exit
// from 11 to 7.5.
void Lobby::ShowButtons() {
    const float W = game_.room().Width(), H = game_.room().Height();
    Slide(lock_, {-2 - W, 0, kDepth}, {-4, 0, kDepth}, kSlide);
    Slide(key_, {-1, -2 - H, kDepth}, {-1, 0, kDepth}, kSlide);
    Slide(random_, {W + 2, 0, kDepth}, {2, 0, kDepth}, kSlide);
    Slide(exit_, {W + 2, 0, kDepth}, {W - 1.5f, 0, kDepth}, kExitSlide);
}

// Unlike Slide, these moves have no completion step, so the buttons stay untouchable until
// ShowButtons brings them back.
void Lobby::HideButtons() {
    AllTouchable(false);
    const float W = game_.room().Width(), H = game_.room().Height();
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.LocalMove(lock_.node(), {-2 - W, 0, kDepth}, kSlide).SetEase(Ease::InBack);
    tweens.LocalMove(key_.node(), {-1, -2 - H, kDepth}, kSlide).SetEase(Ease::InBack);
    tweens.LocalMove(random_.node(), {W + 2, 0, kDepth}, kSlide).SetEase(Ease::InBack);
    tweens.LocalMove(exit_.node(), {W + 2, 0, kDepth}, kExitSlide).SetEase(Ease::InBack);
}

// Connect is called at once rather than in the next scene, so the connection gets the 0.75 of the
// delay as a head start.
void Lobby::Choose(ConnectMode mode, const char* liveLog) {
    network_.LiveLog(liveLog);
    game_.gameManager().gameLocation = GameLocation::OnLine;
    HideButtons();
    network_.Connect(mode);
    game_.scenes().GoToSceneWithDelay(GameScene::_07_Server_, kSceneAfter);
}

void Lobby::StartPrivateGameWithLock() {
    Choose(ConnectMode::Lock, "StartPrivateGameWithLock");
}

void Lobby::StartPrivateGameWithKey() {
    Choose(ConnectMode::Key, "StartPrivateGameWithKey");
}

void Lobby::StartRandomGame() {
    Choose(ConnectMode::Random, "StartRandomGame");
}

void Lobby::GoBackTomainMenu() {
    // Only the way back lifts the blocker here; Choose leaves it up.
    blocker_.Block(false);
    HideButtons();
    game_.scenes().GoToSceneWithDelay(GameScene::_03_Main_Menu_, kSceneAfter);
}
