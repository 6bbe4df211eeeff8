#include "journey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "menus/buttons_manager_main_menu.h"
#include "menus/hostess.h"
#include "menus/menu_buttons_choreographer.h"
#include "menus/menus.h"
#include "online/client_to_server.h"
#include "online/lobby.h"
#include "online/network_manager.h"
#include "online/online_play.h"
#include "services/leader_board_manager.h"
#include "services/usage.h"
#include "services/web_worker.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "ui/dialog_box.h"

namespace shots {

platform::EngineConfig Journey::Config(int width, int height) {
    platform::EngineConfig c;
    c.screenWidth = width;
    c.screenHeight = height;
    c.seed = 515;
    return c;
}

Journey::Journey(int width, int height, const std::string& language, const std::string& outDir)
    : prefix_(outDir + "/" + std::to_string(width) + "x" + std::to_string(height) + "-" + language +
              "-"),
      engine_(Config(width, height), audio_, &desktop_),
      game_(engine_) {
    engine_.log.SetEchoToStderr(false);
    game_.settings().SetSelectedLanguage(language);
}

void Journey::Run(float seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) engine_.Step(1 / 60.f);
}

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
    dialog.HideDialog();
    Run(1);
}

void Journey::AwaitWeb(float seconds) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
        Run(1 / 60.f);
        if (game_.web().Pending() == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Journey::SignIn() {
    desktop_.network = true;
    game_.usage().UsagePage = servicesBase + "/usage";
    game_.usage().LogPage = servicesBase + "/log";
    game_.leaderBoardManager().client().SetPage(servicesBase + "/services");
    std::optional<bool> done;
    game_.leaderBoardManager().SignInToGameServices([&](bool ok) { done = ok; });
    for (int i = 0; i < 500 && !done; ++i) AwaitWeb(0.02f);
    if (!done || !*done) {
        std::fprintf(stderr, "%s: no sign-in at %s\n", prefix_.c_str(), servicesBase.c_str());
        ++failures_;
        return false;
    }
    return true;
}

void Journey::WalkLeaderboard() {
    Tap(Find("MenuButtonsChoreographer/buttonLeaderboard"), "leaderboard button");
    Run(0.6f);
    AwaitWeb(3);
    Run(0.5f);
    Shot("leaderboard");
    Press(platform::GameKey::Escape);  // closes the board; the menu comes back
    Run(1.6f);
    Shot("secondary-menu-after-board");
}

void Journey::WalkNoServer() {
    desktop_.network = true;
    // A port nothing listens on.
    game_.online().networkManager().serverUrl = "ws://127.0.0.1:9/rooms";
    Tap(&game_.menus().mainMenu().PlayButton_().node(), "play button");
    Run(1.2f);
    Tap(Find("Hostess/PlayOnlineButton"), "online button");
    Run(1.5f);
    OnlinePlay& online = game_.online();
    if (!online.lobby) {
        std::fprintf(stderr, "%s: no lobby\n", prefix_.c_str());
        ++failures_;
        return;
    }
    Shot("lobby");
    Tap(&online.lobby->RandomButton().node(), "random button");
    // The room client answers in wall-clock time.
    for (int i = 0; i < 500 && !online.clientToServer().notice().Showing(); ++i) {
        Run(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Run(1);
    Shot("no-server");
    Press(platform::GameKey::Escape);  // Back
    Run(2);
}

void Journey::Walk() {
    if (!servicesBase.empty()) SignIn();
    game_.Start();
    for (int i = 0; i < 60 * 20 && game_.scenes().CurrentScene() != GameScene::_03_Main_Menu_;
         ++i) {
        Run(1 / 60.f);
    }
    Run(1.2f);
    Shot("main-menu");
    Press(platform::GameKey::Escape);  // asks whether to quit; Escape again is its Cancel
    Run(1);
    Shot("dialog-quit");
    Press(platform::GameKey::Escape);
    Run(1.5f);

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
    if (!servicesBase.empty()) WalkLeaderboard();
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
    WalkNoServer();
}

}  // namespace shots
