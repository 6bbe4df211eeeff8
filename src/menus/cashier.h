#pragma once
// The offline notice over the main menu: the baize comes to the front, a stop sign and the
// offline words appear, the words grow a little for 4.5 s, then all goes and the main menu's
// buttons come back. Lives the whole run.
#include "platform/owned_node.h"
#include "ui/blocker.h"

class PlayContext;
class Menus;

class Cashier {
  public:
    Cashier(PlayContext& game, Menus& menus);

    void ShowOfflineMessage();
    bool Showing() const { return showing_; }

    platform::Node& stopSign() const { return sign_; }
    platform::Node& message() const { return text_; }

    // The baize's depth while the notice is up: before the flying cards and the menu.
    static constexpr float kBaizeFront = -40.5f;

  private:
    void TakeAway();

    PlayContext& game_;
    Menus& menus_;
    platform::OwnedNode root_;
    // The cards fly on unseen behind the baize: nobody may pick one up meanwhile.
    ui::Blocker blocker_;
    platform::Node& sign_;
    platform::Node& text_;
    bool showing_ = false;
};
