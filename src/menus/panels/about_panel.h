#pragma once
// The about panel: two pages that fall in and fan out to the sides, with three texts each,
// the version and build labels, and the player's own record (wins, losses, ties and the win
// rate, from the stored counters, whether or not the player ever signed in).
#include <string>
#include <vector>

namespace platform {
class Node;
}
class TableContext;
struct PanelHost;

// The record as shown: one line a counter, then the win rate ("-" before the first game).
std::string RecordText(TableContext& game);

class AboutPanel {
  public:
    AboutPanel(TableContext& game, const PanelHost& host, platform::Node& parent);

    bool NowShowing = false;
    platform::Node& root;
    platform::Node& Blocker;
    platform::Node& page1;
    platform::Node& page2;
    platform::Node& closeButton;         // buttonExitAbout
    std::vector<platform::Node*> texts;  // the six texts, page by page
    platform::Node& versionLabel;
    platform::Node& buildLabel;
    platform::Node& recordTitle;
    platform::Node& record;

    void ShowPanel(float delay);
    void HidePanel(float delay);
    void Relabel();

  private:
    TableContext& game_;
    const PanelHost& host_;
};
