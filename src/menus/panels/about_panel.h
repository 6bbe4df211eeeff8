#pragma once
// The about panel: two pages that fall in and fan out to the sides, with three texts each,
// the version and build labels, and the player's own record (wins, losses, ties and the win
// rate, from the stored counters, whether or not the player ever signed in).
#include <string>
#include <vector>

#include "menus/panels/panel_nodes.h"
#include "ui/blocker.h"
#include "ui/button.h"
#include "ui/menu_panel.h"

namespace platform {
class Node;
}
class TableContext;

// The record as shown: one line a counter, then the win rate ("-" before the first game).
std::string RecordText(TableContext& game);
// The record of the local games at each level of the computer, a line a level: its name, then
// wins, losses and ties.
std::string LevelRecordText(TableContext& game);

class AboutPanel : public ui::MenuPanel {
  public:
    AboutPanel(TableContext& game, platform::Node& parent);

    void ShowPanel(float delay) override;
    void HidePanel(float delay) override;
    bool NowShowing() const override { return showing_; }

    platform::Node& root;
    ui::Blocker blocker;
    platform::Node& page1;
    platform::Node& page2;
    ui::Button closeButton;              // buttonExitAbout
    std::vector<platform::Node*> texts;  // the six texts, page by page
    platform::Node& versionLabel;
    platform::Node& buildLabel;
    platform::Node& recordTitle;
    platform::Node& record;
    platform::Node& levelRecord;

    void Relabel();

    // Every text of the panel with its box.
    panels::FittedTexts fitted;

  private:
    TableContext& game_;
    bool showing_ = false;
};
