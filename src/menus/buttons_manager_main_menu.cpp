/*
 * Moves the four main menu buttons in and out of the view and turns taps on them into a scene
 * change, an outside page or the quit question. The buttons are built once, parked below the view
 * and untouchable. OnMenuScene refreshes words and scales and then calls ShowButtons, which puts
 * each button just outside the view and tweens it to its rest. HideButtons is the way back, used
 * by the handlers that leave and by the quit dialog through its hooks. The flag quitting_, set by
 * the dialog's OK, keeps the buttons from returning.
 */
#include "menus/buttons_manager_main_menu.h"

#include "menus/cashier.h"
#include "menus/menus.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/game_config.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "settings/table.h"
#include "table/deck.h"
#include "table/game_manager.h"

using platform::Ease;
using platform::Vec3;

namespace {

// In front of every flying card, so a tap on a button is never taken by a card.
constexpr float kDepth = -30;
// From the view's edge to the centre of a corner button. A button 1.8 wide at scale 1 keeps 1.35 -
// 0.9 = 0.45 clear at the side.
constexpr float kCornerInset = 1.35f;
const platform::Color kCream = platform::Color::FromHex(0xFBF6E9);

ui::ButtonLook Round(const char* picture, float size, const char* label) {
    ui::ButtonLook look;
    look.picture = picture;
    look.size = {size, size, 0};
    if (label) {
        look.label = label;
        look.labelPlate = "PlayScreen/PileCounterCapsule";
        look.labelPlateSize = {size + 0.9f, 0.72f, 0};
        look.labelAt = {0, -size / 2 - 0.45f, -0.01f};
        look.labelBox = {size + 0.5f, 0.5f, 0.42f};
        look.labelColor = kCream;
    }
    return look;
}

}  // namespace

Buttons_Manager_Main_Menu::Buttons_Manager_Main_Menu(PlayContext& game, Menus& menus)
    : game_(game), menus_(menus), root_(game.engine().root(), "Buttons_Manager_Main_Menu") {
    root_->localPosition = {0, 0, kDepth};
    play_ = std::make_unique<ui::Button>(game, *root_, "PlayButton_",
                                         Round("Menus/ButtonPlay", 3.2f, "_PLAY_"));
    misc_ = std::make_unique<ui::Button>(game, *root_, "MiscMenuButton_",
                                         Round("Menus/ButtonMiscMenu", 1.8f, nullptr));
    store_ = std::make_unique<ui::Button>(game, *root_, "StoreButton",
                                          Round("Menus/ButtonStore", 1.8f, "_MENU_STORE_"));
    quit_ = std::make_unique<ui::Button>(game, *root_, "QuitButton",
                                         Round("PlayScreen/ButtonExit", 1.3f, "_QUIT_"));
    play_->onClick = [this] { PlayPressed(); };
    misc_->onClick = [this] { MiscMenuPressed(); };
    store_->onClick = [this] { StorePressed(); };
    // The push sits here and not in QuitPressed, because Escape goes through QuitPressed as well
    // and must not make the button pulse.
    quit_->onClick = [this] {
        quit_->Push();
        QuitPressed();
    };
    // Until the first ShowButtons the buttons wait 4 units below the lower edge, so the tallest
    // picture, 3.2 high, is wholly out of view.
    for (ui::Button* b : {play_.get(), misc_.get(), store_.get(), quit_.get()}) {
        b->SetTouchable(false);
        b->node().localPosition = {0, -game.engine().camera.HalfHeight() - 4, 0};
    }
    // Before the dialog listens, so an open dialog hears the key first.
    game.engine().keys.Listen(*root_, [this](platform::GameKey key) { return OnKey(key); });
    dialog_ = std::make_unique<ui::DialogBox>(game, *root_);
    dialog_->moveMenuButtonsOut = [this] { HideButtons(); };
    // After a cancelled question the buttons come back; once the OK has set quitting_ they stay
    // away.
    dialog_->bringMenuButtonsBack = [this] {
        if (!quitting_) ShowButtons();
    };
    dialog_->okDelay = 0.3f;
    dialog_->onOk = [this](const std::string& id) {
        if (id != "QUIT") return;
        // Set before Quit is called: from here on OnScreen answers false, so neither Escape nor
        // the quit button can ask again in whatever time the run has left.
        quitting_ = true;
        game_.engine().log.Line("TARABEL515: Quit from the main menu");
        game_.engine().Quit();
    };
}

Buttons_Manager_Main_Menu::~Buttons_Manager_Main_Menu() = default;

Vec3 Buttons_Manager_Main_Menu::PlayRest() const {
    return {0, 0.2f, 0};
}

// The main menu is up and answers: its scene is on and no game runs.
bool Buttons_Manager_Main_Menu::OnScreen() const {
    // This object outlives the main menu scene, so OnKey and QuitPressed both ask here before they
    // act. The first test comes before CurrentScene is read, for the time before any scene has
    // loaded.
    Scene_Manager& scenes = game_.scenes();
    return scenes.HasLoadedAScene() && scenes.CurrentScene() == GameScene::_03_Main_Menu_ &&
           game_.gameManager().gameState() == GameState::Idle && !quitting_;
}

// The result tells whether the key was used. Escape on another screen returns false, which leaves
// it to that screen's own listener.
bool Buttons_Manager_Main_Menu::OnKey(platform::GameKey key) {
    if (key != platform::GameKey::Escape || !OnScreen()) return false;
    QuitPressed();
    return true;
}

void Buttons_Manager_Main_Menu::QuitPressed() {
    if (!OnScreen() || dialog_->NowShowing) return;
    // The id goes in before the dialog is shown; onOk compares the same text before it quits.
    dialog_->DialogID = "QUIT";
    dialog_->ShowDialog(0.1f);
}

// Bottom corners, read from the camera at each call. With a half width of 9 and a half height of 5
// the right one is (7.65, -3.35) and the left one (-7.65, -3.35).
Vec3 Buttons_Manager_Main_Menu::CornerRest(bool right) const {
    const platform::Camera& c = game_.engine().camera;
    const float x = c.HalfWidth() - kCornerInset;
    return {right ? x : -x, -c.HalfHeight() + kCornerInset + 0.3f, 0};
}

float Buttons_Manager_Main_Menu::Away(bool right) const {
    const float x = game_.engine().camera.HalfWidth() + 2.5f;
    return right ? x : -x;
}

void Buttons_Manager_Main_Menu::OnMenuScene() {
    // The menu lives the whole run; its words are looked up again at each visit, so a
    // language chosen meanwhile shows.
    play_->SetLabel("_PLAY_");
    store_->SetLabel("_MENU_STORE_");
    const bool tablet = game_.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet;
    // Only stored here; ShowButtons copies both scales to the buttons. They must be set even when
    // the offline notice holds the entrance back, since ShowButtons then runs later without
    // passing through here.
    ScaleNormal = tablet ? 0.75f : 1;
    ScalePush = tablet ? 0.9f : 1.2f;
    // The labels were written in the language of their time; it may have changed since.
    play_->SetLabel("_PLAY_");
    store_->SetLabel("_MENU_STORE_");
    Deck& deck = game_.deck();
    // With the cards still in the air from an earlier visit, both the sound and the launch are
    // skipped.
    if (deck.DeckState != CardState::Flying) {
        game_.sound().PlayAudioWithDelay(Audio::PopLevel1, 0);
        deck.FaceUp();
        deck.FlyingDeck();
    }
    if (game_.options().play) {
        // Developer switch: straight into a local game.
        game_.gameManager().gameLocation = GameLocation::Local;
        game_.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0.25f);
        return;
    }
    if (!menus_.cashier().Showing()) ShowButtons();
}

void Buttons_Manager_Main_Menu::ShowButtons() {
    if (game_.gameManager().gameState() != GameState::Idle) return;
    platform::Tweens& tweens = game_.engine().tweens;
    for (ui::Button* b : {play_.get(), misc_.get(), store_.get(), quit_.get()}) {
        b->SetTouchable(false);
        // A move still running, such as an unfinished exit, is dropped first; otherwise it would
        // pull the button against its entrance.
        tweens.Kill(b->node());
        b->ScaleNormal = ScaleNormal;
        b->ScalePush = ScalePush;
        b->node().localScale = {ScaleNormal, ScaleNormal, 1};
    }
    // The three start together; each answers taps once its own move is over.
    const bool store = menus_.hooks.ShowStoreButton();
    // The hook is asked at each entrance, so a changed answer shows at the next one. When it says
    // no, the button stays hidden and untouchable.
    store_->SetShown(store);
    if (store) {
        store_->node().localPosition = {Away(false), CornerRest(false).y, 0};
        tweens.LocalMoveX(store_->node(), CornerRest(false).x, kEntrance).OnComplete([this] {
            store_->SetTouchable(true);
        });
    }
    // Undoes InvisiblePlayButton, which the game-choice screen calls when it starts.
    play_->face().SetActive(true);
    play_->node().localPosition = {0, -game_.engine().camera.HalfHeight() - 3, 0};
    // With a half height of 5 the button rises from -8 to 0.2.
    tweens.LocalMoveY(play_->node(), PlayRest().y, kEntrance)
        .SetEase(Ease::OutQuad)
        .OnComplete([this] { play_->SetTouchable(true); });
    misc_->node().localPosition = {Away(true), CornerRest(true).y, 0};
    tweens.LocalMoveX(misc_->node(), CornerRest(true).x, kEntrance).OnComplete([this] {
        misc_->SetTouchable(true);
    });
    const platform::Camera& c = game_.engine().camera;
    quit_->SetLabel("_QUIT_");
    // Only x comes from CornerRest, which knows the bottom corners; the height is counted from the
    // top edge, 5 - 1.35 = 3.65 for a half height of 5.
    quit_->node().localPosition = {Away(true), c.HalfHeight() - kCornerInset, 0};
    tweens.LocalMoveX(quit_->node(), CornerRest(true).x, kEntrance).OnComplete([this] {
        quit_->SetTouchable(true);
    });
}

// The side buttons move in x alone and the play button in y alone, so each leaves by the side it
// came from. The store button is moved even when it is not shown, which does no harm: ShowButtons
// places it afresh.
void Buttons_Manager_Main_Menu::HideButtons() {
    platform::Tweens& tweens = game_.engine().tweens;
    for (ui::Button* b : {play_.get(), misc_.get(), store_.get(), quit_.get()}) {
        b->SetTouchable(false);
    }
    tweens.LocalMoveX(store_->node(), Away(false), kExit).SetEase(Ease::InBack);
    tweens.LocalMoveX(quit_->node(), Away(true), kExit).SetEase(Ease::InBack);
    tweens.LocalMoveY(play_->node(), -game_.engine().camera.HalfHeight() - 3, kExit)
        .SetEase(Ease::InBack);
    tweens.LocalMoveX(misc_->node(), Away(true), kExit).SetEase(Ease::InBack);
}

void Buttons_Manager_Main_Menu::InvisiblePlayButton() {
    play_->face().SetActive(false);
}

void Buttons_Manager_Main_Menu::PlayPressed() {
    play_->Push();
    HideButtons();
    // The scene waits as long as the exit moves take, so the buttons are out of view when the next
    // screen opens.
    game_.scenes().GoToSceneWithDelay(GameScene::_05_Hostess_, kExit);
}

void Buttons_Manager_Main_Menu::MiscMenuPressed() {
    misc_->Push();
    HideButtons();
    game_.scenes().GoToSceneWithDelay(GameScene::_04_Misc_Menu_, kExit);
}

// No HideButtons here: the page opens outside the game and the menu stays up. The address is read
// from the config when the 0.75 s are over, not at the press.
void Buttons_Manager_Main_Menu::StorePressed() {
    store_->Push();
    menus_.LiveLog("StoreButton");
    game_.engine().tweens.DelayedCall(
        *root_, 0.75f, [this] { game_.engine().desktop().OpenURL(game_.config().storePage); });
}
