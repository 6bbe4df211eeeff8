#pragma once
// What the menus ask of parts of the game that come later or live elsewhere. Each has a
// plain answer until its part fills it in: no store button, never signed in, event notes in
// the log, no panels.
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Node;
}
namespace ui {
class MenuPanel;
}

struct MenuHooks {
    // The call-home answer's ShowStoreButton.
    std::function<bool()> ShowStoreButton = [] { return false; };
    // Signed in to the game services: the leaderboard button shows.
    std::function<bool()> IsSignedIn = [] { return false; };
    // Opens the leaderboard screen (signing in first if need be). `shown` runs when it
    // appears, `closed` when it goes; either may never run (no network, a failed sign-in).
    struct LeaderboardWatch {
        std::function<void()> shown;
        std::function<void()> closed;
    };
    std::function<void(LeaderboardWatch)> ShowLeaderboard;
    // An event note for the maker's web service ("StoreButton", "Open Rate", ...). Unset:
    // written to the log.
    std::function<void(const std::string& note)> LiveLog;

    // The secondary menu's panels, built under `parent` when the menu opens. Unset: the
    // button does what it can without (the help button opens the help video).
    using PanelMaker = std::function<std::unique_ptr<ui::MenuPanel>(platform::Node& parent)>;
    PanelMaker makeSettingsPanel;
    PanelMaker makeAboutPanel;
    PanelMaker makeHowToPlayPanel;
};
