#pragma once
// A headless game driven as a player drives the menus: taps where the buttons are drawn,
// Escape and Enter, the clock advanced in between.
#include <gtest/gtest.h>

#include <string>

#include "menus/buttons_manager_main_menu.h"
#include "menus/cashier.h"
#include "menus/hostess.h"
#include "menus/menu_buttons_choreographer.h"
#include "menus/menus.h"
#include "platform/engine.h"
#include "settings/game_config.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"
#include "settings/table.h"
#include "support/headless_game.h"
#include "ui/button.h"

namespace menustest {

class MenusTest : public support::HeadlessGameTest {
  public:
    explicit MenusTest(const support::HeadlessSetup& setup = {}) : HeadlessGameTest(setup) {
        desktop.network = true;
    }

    Menus& menus() { return game.menus(); }
    Buttons_Manager_Main_Menu& mainMenu() { return game.menus().mainMenu(); }
    GameScene Scene() const { return const_cast<MenusTest*>(this)->game.scenes().CurrentScene(); }

    void Load(GameScene scene, float settle) {
        game.scenes().LoadScene(scene);
        Run(settle);
    }
    // The main menu with its buttons in.
    void ToMainMenu() { Load(GameScene::_03_Main_Menu_, 0.75f); }
    // The secondary menu with every button in.
    void ToMiscMenu() { Load(GameScene::_04_Misc_Menu_, 2); }

    // A finger's tap where the node is drawn.
    void Tap(const platform::Node& node) {
        const platform::Vec3 at = node.WorldPosition();
        engine.touch.PointerDown(at);
        engine.touch.PointerUp(at);
    }
    void Tap(const ui::Button& button) { Tap(button.node()); }
    bool Press(platform::GameKey key) { return engine.keys.Press(key); }

    // A node under the scene root by its path of names ("Hostess/PlayLocalButton").
    platform::Node* Find(const std::string& path) {
        platform::Node* node = &engine.sceneRoot();
        size_t start = 0;
        while (node && start <= path.size()) {
            const size_t end = std::min(path.find('/', start), path.size());
            node = node->Find(path.substr(start, end - start));
            start = end + 1;
        }
        return node;
    }
    platform::Node& Menu(const std::string& name) {
        platform::Node* n = Find("MenuButtonsChoreographer/" + name);
        EXPECT_NE(n, nullptr) << name;
        return n ? *n : engine.sceneRoot();
    }
    bool Touchable(const platform::Node& n) {
        return n.ActiveInHierarchy() && n.touch && n.touch->enabled;
    }
    // The last address handed to the desktop, or "".
    std::string LastURL() const {
        return desktop.openedURLs.empty() ? "" : desktop.openedURLs.back();
    }
};

}  // namespace menustest
