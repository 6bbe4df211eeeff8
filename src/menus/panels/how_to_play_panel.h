#pragma once
// The "How to play" panel, opened by the help button of the secondary menu: the rules in six
// short pages (the goal, sets and runs, taking the offered card, the centre, forcing a card,
// the win), each with a small picture laid out from the game's own cards in the chosen deck
// style, and the link to the help video.
#include <cstdint>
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
struct PanelHost;

class HowToPlayPanel : public ui::MenuPanel {
  public:
    static constexpr int kPages = 7;  // the last one lists the keys

    HowToPlayPanel(TableContext& game, const PanelHost& host, platform::Node& parent);

    void ShowPanel(float delay) override;
    void HidePanel(float delay) override;
    bool NowShowing() const override { return showing_; }

    int page = 0;  // 0 .. kPages - 1
    platform::Node& root;
    ui::Blocker blocker;
    platform::Node& panel;
    platform::Node& title;
    platform::Node& picture;  // the cards of the present page
    platform::Node& text;
    platform::Node& pageCounter;
    ui::Button buttonBack;
    ui::Button buttonNext;
    ui::Button buttonVideo;  // the help video stays reachable from here
    ui::Button closeButton;

    void ShowPage(int index);
    void NextPage() { ShowPage(page + 1); }
    void PreviousPage() { ShowPage(page - 1); }

    // Every text of the panel with its box.
    panels::FittedTexts fitted;

  private:
    TableContext& game_;
    const PanelHost& host_;
    bool showing_ = false;
};

// One card of a page's picture: its id, where it stands on the picture, and whether it lies
// face down; an id of 0 is an arrow.
struct HowToCard {
    int32_t id = 0;  // 0: an arrow
    float x = 0, y = 0;
    float tilt = 0;
    bool faceDown = false;
};
std::vector<HowToCard> HowToPicture(int page);
