/*
 * Offers an online and a local game, with a way back, over a dimmed table. The constructor builds
 * the dimming sheet, the touch-catching force field, the buttons and the dialog; Start must
 * follow, since it sizes the force field and brings the buttons in. The online and local handlers
 * switch touch off, note the game's location and push the button, and the push's callback goes on
 * to the next scene. The flag leaving_ is set once a way out is taken, and makes a later Escape,
 * back press or unfinished online push do nothing.
 */
#include "menus/hostess.h"

#include "menus/buttons_manager_main_menu.h"
#include "menus/cashier.h"
#include "menus/menus.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"
#include "table/game_manager.h"
#include "table/room.h"

using platform::Ease;

namespace {

const platform::Color kCream = platform::Color::FromHex(0xFBF6E9);

// The picture ends 1.5 below the centre and the plate, 0.8 high around -2.0, runs from -1.6 to
// -2.4, so the two do not touch.
ui::ButtonLook BigButton(const char* picture, const char* label) {
    ui::ButtonLook look;
    look.picture = picture;
    look.size = {3, 3, 0};
    look.label = label;
    look.labelPlate = "PlayScreen/PileCounterCapsule";
    look.labelPlateSize = {4.6f, 0.8f, 0};
    look.labelAt = {0, -2.0f, -0.01f};
    look.labelBox = {3.9f, 0.56f, 0.46f};
    look.labelColor = kCream;
    return look;
}

}  // namespace

Hostess::Hostess(PlayContext& game, Menus& menus)
    : game_(game),
      menus_(menus),
      root_(game.engine().sceneRoot(), "Hostess"),
      blocker_(root_->AddChild("Blocker")),
      forceField_(root_->AddChild("ForceField")) {
    const platform::Camera& camera = game.engine().camera;
    // Smaller depths are nearer the viewer. The sheet at -40.6 and the force field at -40.7 lie in
    // front of the main menu's buttons at -30, yet behind this screen's own buttons at -41, which
    // therefore still get their taps.
    blocker_.localPosition = {0, 0, kDepth + 0.4f};
    // One unit larger than the view each way, so it reaches half a unit past every edge.
    blocker_.sprite =
        platform::Sprite{.picture = "Menus/Blocker",
                         .size = {2 * camera.HalfWidth() + 1, 2 * camera.HalfHeight() + 1, 0}};
    blocker_.SetAlpha(0);
    forceField_.localPosition = {0, 0, kDepth + 0.3f};
    // The area has no extent of its own yet; Start fills it in from the room.
    forceField_.touch = platform::TouchArea{};
    online_ = std::make_unique<ui::Button>(game, *root_, "PlayOnlineButton",
                                           BigButton("Online/ButtonPlayOnline", "_PLAY_ONLINE_"));
    local_ = std::make_unique<ui::Button>(game, *root_, "PlayLocalButton",
                                          BigButton("Online/ButtonPlayLocal", "_PLAY_LOCAL_"));
    // On a plate of its own under the online button, so it reads over the flying cards.
    wifi_ = &online_->node().AddChild("WifiIsBetter");
    // As a child of the online button it travels with it. Its plate, 0.95 high, starts at about
    // -2.48, just under the label's plate, which ends at -2.4.
    wifi_->localPosition = {0, -2.95f, -0.01f};
    wifi_->sprite =
        platform::Sprite{.picture = "PlayScreen/PileCounterCapsule", .size = {5.6f, 0.95f, 0}};
    platform::Node& wifiText = wifi_->AddChild("Text");
    wifiText.localPosition = {0, 0, -0.01f};
    wifiText.text = platform::Text{.text = "", .color = kCream, .bold = false};
    ui::SetFittedText(wifiText, game.languageManager().GetWord("_WIFI_IS_BETTER_"),
                      {4.7f, 0.82f, 0.34f, true});
    ui::ButtonLook backLook;
    backLook.picture = "Online/ButtonExit";
    backLook.size = {3, 3, 0};
    back_ = std::make_unique<ui::Button>(game, *root_, "BackButton", backLook);
    back_->node().localScale = {0.6f, 0.6f, 1};
    // Going back waits for the push's callback. If Escape gets there first, leaving_ is already
    // set and this later call returns at once.
    back_->onClick = [this] { back_->Push([this] { GoBackToMainMenu(); }); };
    online_->ScalePush = local_->ScalePush = ScalePush;
    online_->onClick = [this] { GoToLobby(); };
    local_->onClick = [this] { StartLocalGame(); };
    // Before the dialog listens, so the dialog hears a key first while it shows.
    game.engine().keys.Listen(*root_, [this](platform::GameKey key) { return OnKey(key); });
    dialog_ = std::make_unique<ui::DialogBox>(game, *root_);
    dialog_->moveMenuButtonsOut = [this] { HideButtons(); };
    // This also gives touch back after the NO_ONLINE dialog, because GoToLobby had switched it
    // off.
    dialog_->bringMenuButtonsBack = [this] { ShowButtons(); };
}

Hostess::~Hostess() = default;

void Hostess::Start() {
    screen::Room& room = game_.room();
    forceField_.touch->halfExtents = {room.Width(), room.Height(), 0};
    menus_.mainMenu().InvisiblePlayButton();
    ShowButtons();
}

void Hostess::TouchAreas(bool on) {
    online_->SetTouchable(on);
    local_->SetTouchable(on);
    back_->SetTouchable(on);
}

// Touch goes off for all three buttons, then comes back for each as it arrives: the two choices
// after 0.25 s, the way back after 0.5 s.
void Hostess::ShowButtons() {
    platform::Tweens& tweens = game_.engine().tweens;
    const float w = game_.room().Width();
    tweens.Fade(blocker_, 0.333f, 1);
    TouchAreas(false);
    // Width is used as the distance from the centre to the side edge: for 9 the button starts at
    // -11 and stops at -3, and the local one mirrors it.
    online_->node().localPosition = {-2 - w, 0, kDepth};
    tweens.LocalMove(online_->node(), {-3, 0, kDepth}, 0.25f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { online_->SetTouchable(true); });
    // The network is asked about at each entrance, so the hint can change after a dialog has
    // closed.
    wifi_->SetActive(!game_.engine().desktop().HasNetwork());
    local_->node().localPosition = {w + 2, 0, kDepth};
    tweens.LocalMove(local_->node(), {3, 0, kDepth}, 0.25f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { local_->SetTouchable(true); });
    // The way back waits in the top-right corner, clear of the two choices on any screen.
    const float top = game_.room().Height() - 1.3f;
    // For a width of 9 and a height of 5 it slides from (11, 3.7) to (7.7, 3.7).
    back_->node().localPosition = {w + 2, top, kDepth};
    tweens.LocalMove(back_->node(), {w - 1.3f, top, kDepth}, 0.5f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { back_->SetTouchable(true); });
}

// The dimming sheet is left alone, because the dialog calls this too and the table stays dim
// behind it. StartLocalGame and GoBackToMainMenu fade the sheet themselves.
void Hostess::HideButtons() {
    platform::Tweens& tweens = game_.engine().tweens;
    const float w = game_.room().Width();
    TouchAreas(false);
    tweens.LocalMove(online_->node(), {-2 - w, 0, kDepth}, 0.25f).SetEase(Ease::InBack);
    tweens.LocalMove(local_->node(), {w + 2, 0, kDepth}, 0.25f).SetEase(Ease::InBack);
    tweens.LocalMoveX(back_->node(), w + 2, 0.25f).SetEase(Ease::InBack);
}

void Hostess::GoToLobby() {
    TouchAreas(false);
    game_.gameManager().gameLocation = GameLocation::OnLine;
    // The way on is chosen when the push calls back, not at the tap, so the network is tested as
    // late as possible and Escape can still win in between.
    online_->Push([this] {
        if (leaving_) return;  // Escape was quicker than the push
        if (!game_.engine().desktop().HasNetwork()) {
            leaving_ = true;
            // Called before the scene change so that OnMenuScene can find the notice up and hold
            // its buttons back. The notice belongs to Menus, which outlives this screen.
            menus_.cashier().ShowOfflineMessage();
            game_.scenes().GoToSceneWithDelay(GameScene::_03_Main_Menu_, 0);
        } else if (game_.scenes().HasScene(GameScene::_06_Lobby_)) {
            leaving_ = true;
            HideButtons();
            game_.scenes().GoToSceneWithDelay(GameScene::_06_Lobby_, 0.75f);
        } else {
            // This build has no online screens yet.
            dialog_->DialogID = "NO_ONLINE";
            // In this branch leaving_ stays false, so the back button and Escape work again once
            // the dialog is gone.
            dialog_->ShowDialog(0);
        }
    });
}

void Hostess::StartLocalGame() {
    TouchAreas(false);
    // Set before the push, unlike in GoToLobby: from the tap on, Escape can no longer call off the
    // local game.
    leaving_ = true;
    game_.gameManager().gameLocation = GameLocation::Local;
    game_.engine().tweens.Fade(blocker_, 0, 0.5f);
    local_->Push([this] {
        menus_.LiveLog("StartLocalGame");
        HideButtons();
        // Counted from the push's callback; the buttons need only 0.25 s of it to slide out.
        game_.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0.75f);
    });
}

void Hostess::GoBackToMainMenu() {
    if (leaving_) return;
    leaving_ = true;
    game_.engine().tweens.Fade(blocker_, 0, 0.5f);
    HideButtons();
    // As long as the sheet's fade, so the table is fully bright again when the main menu opens.
    game_.scenes().GoToSceneWithDelay(GameScene::_03_Main_Menu_, 0.5f);
}

// Escape is reported as used even when leaving_ makes the call do nothing.
bool Hostess::OnKey(platform::GameKey key) {
    if (key != platform::GameKey::Escape) return false;
    GoBackToMainMenu();
    return true;
}
