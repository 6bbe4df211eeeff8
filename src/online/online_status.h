#pragma once
// The online status over the table during an online game: the status light and the
// opponent's name at the top of the table from the deal on, red and pulsing when the opponent
// is gone, then faded away.
#include <string>

#include "platform/owned_node.h"
#include "platform/tween.h"

class PlayContext;

class OnlineStatus {
  public:
    explicit OnlineStatus(PlayContext& game);

    // An online deal begins: the light and the name slide in from the right edge.
    void MoveConnectionStatusImageToXpos(const std::string& remoteName);
    // The opponent is gone: the light fades in, turns red and pulses three times.
    void ShowOpponentGone();
    // Fades the light out `delay` s later (its red plays on), and the name slides away.
    void HideStatusImage(float delay);
    void remotePlayerUserNameOutsideScreenRight();

    platform::Node& statusImage() { return status_; }
    platform::Node& remoteName() { return name_; }

  private:
    PlayContext& game_;
    platform::OwnedNode owner_;
    platform::Node& status_;
    platform::Node& name_;
    platform::Tween fade_;
};
