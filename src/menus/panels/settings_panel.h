#pragma once
// The settings panel of the secondary menu: two rows of flip tiles (deck style, hand size, table
// colour, sound level; the computer's level, table pace, glowing places, full screen) with their
// labels, the user-name field, and the language bar hanging from the top of the screen. It zooms
// in from twice its size and out again; while it moves a blocker swallows every touch.
#include <memory>
#include <vector>

#include "menus/panels/language_bar.h"
#include "menus/panels/panel_nodes.h"
#include "menus/panels/settings_flip_option.h"
#include "menus/panels/user_name_input.h"
#include "ui/blocker.h"
#include "ui/button.h"
#include "ui/menu_panel.h"

namespace platform {
class Node;
}
class TableContext;
struct PanelHost;

class SettingsPanel : public ui::MenuPanel {
  public:
    SettingsPanel(TableContext& game, const PanelHost& host, platform::Node& parent);
    ~SettingsPanel() override;

    void ShowPanel(float delay) override;
    void HidePanel(float delay) override;
    bool NowShowing() const override { return showing_; }

    platform::Node& root;  // the blocker, the panel and the bar
    ui::Blocker blocker;
    platform::Node& panel;
    ui::Button closeButton;  // buttonExitSettings
    // The tiles' labels in the tiles' order, then the language's.
    std::vector<platform::Node*> labels;
    std::vector<std::unique_ptr<SettingsFlipOption>> tiles;
    LanguageBar languageBar;
    platform::Node& nameLabel;
    platform::Node& nameHint;
    platform::Node& nameField;
    ui::Button nameOK;
    UserNameInput userNameInput;

    // Looks every text of the panel up again (after a language change).
    void Relabel();
    SettingsFlipOption* Tile(const std::string& optionName);

    // Every text of the panel with its box.
    panels::FittedTexts fitted;

  private:
    void OnLanguageChanged();
    TableContext& game_;
    const PanelHost& host_;
    bool showing_ = false;
};
