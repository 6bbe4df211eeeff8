#pragma once
// The three panels of the secondary menu, built together under the menu screen's node: the
// settings panel (settings button), the about panel (about button) and the how-to-play panel
// (help button). Each is a ui::MenuPanel; the menu screen sets their button callbacks and
// gives what else they ask of it in a PanelHost.
#include <array>

#include "menus/panels/about_panel.h"
#include "menus/panels/how_to_play_panel.h"
#include "menus/panels/panel_host.h"
#include "menus/panels/settings_panel.h"

class MenuPanels {
  public:
    MenuPanels(TableContext& game, PanelHost host, platform::Node& parent)
        : host(std::move(host)),
          settings(game, this->host, parent),
          about(game, this->host, parent),
          howToPlay(game, this->host, parent) {}

    // First: the panels keep a reference to it.
    const PanelHost host;
    SettingsPanel settings;
    AboutPanel about;
    HowToPlayPanel howToPlay;

    std::array<ui::MenuPanel*, 3> All() { return {&settings, &about, &howToPlay}; }
    bool AnyShowing() {
        for (ui::MenuPanel* panel : All()) {
            if (panel->NowShowing()) return true;
        }
        return false;
    }
    // Closes whichever panel is open (Escape); false when none was.
    bool HideShowing() {
        for (ui::MenuPanel* panel : All()) {
            if (panel->NowShowing()) {
                panel->HidePanel(0);
                return true;
            }
        }
        return false;
    }
};
