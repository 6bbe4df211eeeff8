#pragma once
// The secondary menu's panels on a headless game, with a host that records what the panels ask
// of the menu screen, a finger that taps nodes through the touch layer, and the clock advanced
// one 1/60 s frame at a time.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menus/panels/about_panel.h"
#include "menus/panels/how_to_play_panel.h"
#include "menus/panels/panel_host.h"
#include "menus/panels/settings_panel.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "support/headless_game.h"

// A button's push (up and back, 0.1 s each way) comes before its action.
inline constexpr double kPush = 0.2;

// The three panels of the secondary menu over the table, as the menu builds them.
struct MenuPanels {
    MenuPanels(TableContext& game, PanelHost h, platform::Node& parent)
        : host(std::move(h)),
          settings(game, host, parent),
          about(game, parent),
          howToPlay(game, host, parent) {}
    const PanelHost host;  // first: the panels keep a reference to it
    SettingsPanel settings;
    AboutPanel about;
    HowToPlayPanel howToPlay;
    std::array<ui::MenuPanel*, 3> All() { return {&settings, &about, &howToPlay}; }
};

struct PanelsTest : ::testing::Test {
    explicit PanelsTest(support::HeadlessSetup setup = {})
        : h(std::make_unique<support::HeadlessGame>(setup)) {
        h->game.settings().SetSelectedLanguage(LanguagesID::en);
        PanelHost host;
        host.onLanguageChanged = [this] { calls.push_back("language"); };
        host.openHelpVideo = [this] { calls.push_back("video"); };
        panels = std::make_unique<MenuPanels>(h->game, host, h->engine.sceneRoot());
        // The menu's buttons leave and come back: when, on the game clock.
        for (ui::MenuPanel* p : panels->All()) {
            p->moveMenuButtonsOut = [this] { menu.push_back({"out", Now()}); };
            p->bringMenuButtonsBack = [this] { menu.push_back({"back", Now()}); };
        }
    }

    double Now() const { return h->engine.clock.Now(); }
    void Run(float seconds) { h->Run(seconds); }
    // A finger down and up again on the middle of the node.
    void Tap(platform::Node& node) {
        const platform::Vec3 at = node.WorldPosition();
        h->engine.touch.PointerDown(at);
        h->engine.touch.PointerUp(at);
    }
    void Tap(ui::Button& button) { Tap(button.node()); }
    // The menu's buttons were asked to leave or come back `after` seconds from `start`,
    // to the frame.
    void ExpectMenu(size_t index, const char* what, double start, double after) const {
        ASSERT_LT(index, menu.size());
        EXPECT_EQ(menu[index].first, what);
        EXPECT_NEAR(menu[index].second - start, after, 1 / 60.0 + 1e-6) << what;
    }
    Game_Settings& settings() { return h->game.settings(); }
    Language_Manager& words() { return h->game.languageManager(); }
    int LogLines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : h->engine.log.Recent())
            n += line.find(fragment) != std::string::npos;
        return n;
    }

    std::unique_ptr<support::HeadlessGame> h;
    std::vector<std::string> calls;                    // the language changes and the help video
    std::vector<std::pair<std::string, double>> menu;  // "out" and "back", with the time
    std::unique_ptr<MenuPanels> panels;
};
