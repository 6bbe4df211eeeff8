#pragma once
// The leaderboard screen: the top ten of the wins, losses and ties boards side by side, with
// the player's own row and rank under each, on a framed panel with a close button (or
// Escape). It is
// filled as the answers arrive; a board that cannot be read says so. Lives the whole run (a
// child of the engine's root), shown over whatever scene is up and hidden again by its close
// button.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "services/game_services_client.h"
#include "ui/blocker.h"
#include "ui/panel_frame.h"

class SettingsContext;

class LeaderboardPanel {
  public:
    static constexpr int kRows = 10;

    LeaderboardPanel(SettingsContext& game, services::GameServicesClient& client);

    // Shows the panel and asks the service for the three boards again.
    void Show();
    void Hide();
    bool Showing() const;

    ui::PanelFrame& frame() { return frame_; }

    // Told when the panel shows and when it next hides (then forgotten): the screen under it
    // sends its own buttons away meanwhile.
    std::function<void()> onShown, onHidden;

  private:
    struct Column {
        platform::Node* title = nullptr;
        std::array<platform::Node*, kRows> rows{};
        platform::Node* own = nullptr;
    };
    void ShowRows(int board, bool valid, const std::vector<services::BoardRow>& rows);
    void ShowOwnRow(int board, bool valid, const std::vector<services::BoardRow>& rows);
    void Say(platform::Node& text, const std::string& keyOrText);

    SettingsContext& game_;
    services::GameServicesClient& client_;
    ui::Blocker blocker_;
    ui::PanelFrame frame_;
    platform::Node* title_ = nullptr;
    std::array<Column, 3> columns_;
    // Answers to an earlier Show are dropped once a newer one has asked again.
    std::shared_ptr<int> request_ = std::make_shared<int>(0);
};
