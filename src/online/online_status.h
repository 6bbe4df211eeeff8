#pragma once
// The online status over the table during an online game: the status light and the
// opponent's name at the top of the table from the deal on, red and pulsing when the opponent
// is gone, then faded away. While a connection is down (this device's or the opponent's) the
// light is yellow and a notice under it says why. While this device's own is down a veil over
// the table takes the player's touches until it is back; while only the opponent's is, the
// player may go on with its own turn (its moves are numbered and reach the other device in
// order once it is back), and the table waits only for the opponent's moves. When the opponent
// has left for good, a notice of the same look says so for a few seconds (the game goes on).
// The notices lie over the opponent's hand, whose cards show only their backs, so they hide
// no card face.
#include <string>

#include "platform/owned_node.h"
#include "platform/tween.h"
#include "ui/blocker.h"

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

    // This device's connection is down (`text` says so; the table takes no touch) or back.
    void ShowReconnecting(bool down, const std::string& text = {});
    // The opponent's connection is down (`text` waits for it) or back. While either is down
    // the light is yellow and the notice stands under it, this device's own first.
    void ShowOpponentAway(bool down, const std::string& text = {});
    bool Away() const { return reconnecting_ || opponentAway_; }
    bool Reconnecting() const { return reconnecting_; }
    bool OpponentAway() const { return opponentAway_; }

    // The opponent left for good: `text` says so (and that the computer plays on, mid-game)
    // for a few seconds, with no veil. The notice belongs to the screen it was shown on.
    void ShowOpponentLeft(const std::string& text);
    // The opponent-left notice, while it stands on the present screen; else null.
    platform::Node* leftNotice();

    platform::Node& statusImage() { return status_; }
    platform::Node& remoteName() { return name_; }
    platform::Node& awayNotice() { return notice_; }
    const ui::Blocker& touchBlocker() const { return blocker_; }

  private:
    // Shows the notice, the veil and the light's colour for the two marks.
    void ShowConnections(bool wasAway);
    // Ends the away look without changing the light's colour.
    void ClearAway();
    // A plate of the notices' look with its words in the child "Text".
    platform::Node& MakePlate(platform::Node& parent, const std::string& name);
    // Puts the plate over the opponent's face-down hand, or, with none, the table's middle,
    // and fits `text` on it.
    void PlacePlate(platform::Node& plate, const std::string& text);

    PlayContext& game_;
    platform::OwnedNode owner_;
    platform::Node& status_;
    platform::Node& name_;
    platform::Node& notice_;
    ui::Blocker blocker_;
    platform::Tween fade_;
    bool reconnecting_ = false;
    bool opponentAway_ = false;
    std::string reconnectingText_, waitingText_;
    platform::Node* left_ = nullptr;  // under the scene it was shown on
    int leftScene_ = -1;              // that scene's load count
};
