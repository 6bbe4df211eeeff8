#pragma once
// The plate that tells the player the online game cannot go on from this side: the room
// service could not be reached, it is full, or this device's own connection was lost. It is
// the game's dialog, readable over any table, with Retry (OK, Enter) and Back (Cancel,
// Escape). Lives the whole run, over whatever scene is up.
#include <functional>
#include <memory>
#include <string>

#include "platform/owned_node.h"
#include "ui/dialog_box.h"

class PlayContext;

class OnlineNotice {
  public:
    // The dialog identifiers it shows.
    inline static const char* kConnectionLost = "CONNECTION_LOST";
    inline static const char* kNoServer = "NO_SERVER";
    inline static const char* kServerFull = "SERVER_FULL";

    explicit OnlineNotice(PlayContext& game);
    ~OnlineNotice();

    // Shows the notice `id`; one of the two runs when the player answers.
    void Show(const std::string& id, std::function<void()> retry, std::function<void()> back);
    bool Showing() const { return dialog_->NowShowing; }
    ui::DialogBox& dialog() { return *dialog_; }

  private:
    platform::OwnedNode root_;
    std::unique_ptr<ui::DialogBox> dialog_;
    std::function<void()> retry_, back_;
};
