#pragma once
// The secondary menu's panels on a headless game, with a host that records what the panels ask
// of the menu screen, a finger that taps nodes through the touch layer, and the clock advanced
// one 1/60 s frame at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/panels/menu_panels.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "support/headless_game.h"

struct PanelsTest : ::testing::Test {
    explicit PanelsTest(support::HeadlessSetup setup = {})
        : h(std::make_unique<support::HeadlessGame>(setup)) {
        h->game.settings().SetSelectedLanguage(LanguagesID::en);
        PanelHost host;
        host.hideMenuButtons = [this](float delay) { calls.push_back("hide " + Seconds(delay)); };
        host.showMenuButtons = [this](float delay) { calls.push_back("show " + Seconds(delay)); };
        host.onLanguageChanged = [this] { calls.push_back("language"); };
        host.openHelpVideo = [this] { calls.push_back("video"); };
        host.makersDeviceId = "0123456789abcdef0123456789abcdef";
        host.buildVersion = "515-test";
        panels = std::make_unique<MenuPanels>(h->game, host, h->engine.sceneRoot());
    }

    static std::string Seconds(float s) {
        char out[16];
        std::snprintf(out, sizeof out, "%.2f", s);
        return out;
    }
    void Run(float seconds) { h->Run(seconds); }
    // A finger down and up again on the middle of the node.
    void Tap(platform::Node& node) {
        const platform::Vec3 at = node.WorldPosition();
        h->engine.touch.PointerDown(at);
        h->engine.touch.PointerUp(at);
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
    std::vector<std::string> calls;
    std::unique_ptr<MenuPanels> panels;
};
