/*
 * Drives a headless game through its menus by input alone and saves a picture at each stop. Tap,
 * Press and Find act on the live scene, Run steps the engine so that the input takes effect, and
 * Shot then writes the screen. Time passes only through Run, so each stop depends on the waits
 * before it. Missing nodes and unwritten pictures add to failures_ and the walk goes on.
 */
#include "journey.h"

#include <algorithm>
#include <cstdio>

#include "menus/buttons_manager_main_menu.h"
#include "menus/hostess.h"
#include "menus/menu_buttons_choreographer.h"
#include "menus/menus.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "ui/dialog_box.h"

namespace shots {

// The seed is constant, so each journey starts its engine from the same one, whatever the size or
// language.
platform::EngineConfig Journey::Config(int width, int height) {
    platform::EngineConfig c;
    c.screenWidth = width;
    c.screenHeight = height;
    c.seed = 515;
    return c;
}

// The engine takes audio_ and desktop_ and the game takes the engine, so the members must stay
// declared in that order. The language is set here, before Walk starts the game.
Journey::Journey(int width, int height, const std::string& language, const std::string& outDir)
    : prefix_(outDir + "/" + std::to_string(width) + "x" + std::to_string(height) + "-" + language +
              "-"),
      engine_(Config(width, height), audio_, &desktop_),
      game_(engine_) {
    engine_.log.SetEchoToStderr(false);
    game_.settings().SetSelectedLanguage(language);
}

// Rounds to whole frames at 60 a second: 1.2 seconds is 72 steps. The added half keeps a request
// of 1/60 at one step even if the float product lands just under 1.
void Journey::Run(float seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) engine_.Step(1 / 60.f);
}

// Tests `done` before each frame, so a condition that already holds costs no time, and once more
// at the end for a change made by the last frame.
bool Journey::RunUntil(const std::function<bool()>& done, float limit) {
    for (int i = 0; i < int(limit * 60) && !done(); ++i) Run(1 / 60.f);
    return done();
}

bool Journey::Tap(const platform::Node* node, const char* what) {
    if (!node) {
        std::fprintf(stderr, "%s: no %s to tap\n", prefix_.c_str(), what);
        ++failures_;
        return false;
    }
    const platform::Vec3 at = node->WorldPosition();
    engine_.touch.PointerDown(at);
    engine_.touch.PointerUp(at);
    return true;
}

// For "Hostess/PlayOnlineButton" it looks up "Hostess" under the root, then "PlayOnlineButton"
// under that. A name not found ends the loop with null, which Tap counts as a failure.
platform::Node* Journey::Find(const std::string& path) {
    platform::Node* node = &engine_.sceneRoot();
    size_t start = 0;
    while (node && start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        node = node->Find(path.substr(start, end - start));
        start = end + 1;
    }
    return node;
}

void Journey::Shot(const std::string& name) {
    // Counts up first, so pictures start at 01, and a failed save still uses up its number.
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++shot_);
    const std::string path = prefix_ + number + name + ".png";
    if (!frontend_.SaveScreenshot(engine_, path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures_;
    }
}

void Journey::ShowDialog(const std::string& id, const std::string& shot) {
    // Over the present screen, as a screen of the online layer opens it.
    ui::DialogBox dialog(game_, engine_.sceneRoot());
    dialog.DialogID = id;
    dialog.ShowDialog(0);
    Run(1);
    Shot(shot);
    // The dialog is local to this call, so it gets a second of frames to close before it is
    // destroyed.
    dialog.HideDialog();
    Run(1);
}

void Journey::Walk() {
    game_.Start();
    for (int i = 0; i < 60 * 20 && game_.scenes().CurrentScene() != GameScene::_03_Main_Menu_;
         ++i) {
        Run(1 / 60.f);
    }
    Run(1.2f);
    Shot("main-menu");

    Tap(&game_.menus().mainMenu().MiscMenuButton_().node(), "secondary-menu button");
    Run(2.2f);
    Shot("secondary-menu");
    const std::string menu = "MenuButtonsChoreographer/";
    Tap(Find(menu + "buttonRate"), "rate button");
    Run(1);
    Shot("dialog-rate");
    Press(platform::GameKey::Escape);
    Run(2.5f);
    Tap(Find(menu + "buttonEmail"), "e-mail button");
    Run(1);
    Shot("dialog-email");
    Press(platform::GameKey::Escape);
    Run(2.5f);
    Tap(Find(menu + "buttonShare"), "share button");
    Run(1);
    Shot("share-notice");
    Run(3);
    WalkPanels();

    Press(platform::GameKey::Escape);  // back to the main menu
    Run(1.6f);
    Tap(&game_.menus().mainMenu().PlayButton_().node(), "play button");
    Run(1.2f);
    Shot("game-choice");
    desktop_.network = true;
    if (!game_.scenes().HasScene(GameScene::_06_Lobby_)) {
        Tap(Find("Hostess/PlayOnlineButton"), "online button");
        Run(1);
        Shot("dialog-no-online");
        Press(platform::GameKey::Enter);
        Run(1.5f);
    } else {
        ShowDialog("NO_ONLINE", "dialog-no-online");  // with a lobby, the online screens say it
    }
    // The online screens show WAIT while they work.
    ShowDialog("WAIT", "dialog-wait");

    // Switched off before the game choice is opened again, so the same online button now leads to
    // the offline notice.
    desktop_.network = false;
    Press(platform::GameKey::Escape);  // back to the main menu, and in again with no network
    Run(1.6f);
    Tap(&game_.menus().mainMenu().PlayButton_().node(), "play button");
    Run(1.2f);
    Shot("game-choice-no-network");
    Tap(Find("Hostess/PlayOnlineButton"), "online button");
    Run(2);
    Shot("offline-notice");
    Run(4);
    Shot("main-menu-after-notice");
    WalkTable();
}

}  // namespace shots
