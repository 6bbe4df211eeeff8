#pragma once
// The three panels of the secondary menu, built together under the menu screen's node: the
// settings panel (settings button), the about panel (about button) and the how-to-play panel
// (help button). The menu screen gives what the panels ask of it in a PanelHost.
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

    bool AnyShowing() const {
        return settings.NowShowing || about.NowShowing || howToPlay.NowShowing;
    }
    // Closes whichever panel is open (Escape); false when none was.
    bool HideShowing() {
        if (settings.NowShowing)
            settings.HidePanel(0);
        else if (about.NowShowing)
            about.HidePanel(0);
        else if (howToPlay.NowShowing)
            howToPlay.HidePanel(0);
        else
            return false;
        return true;
    }
};
