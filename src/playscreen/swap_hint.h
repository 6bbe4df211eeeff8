#pragma once
// Two arrows at the swap place during the swap phase: one rises into it from the player's
// hand, the other sinks into it from the opponent's, over and over until the exchange. It
// lives the whole run and takes no input.
#include "platform/owned_node.h"
#include "playscreen/playscreen_nodes.h"
#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;

class SwapHint {
  public:
    explicit SwapHint(PlayContext& game);
    ~SwapHint();
    SwapHint(const SwapHint&) = delete;
    SwapHint& operator=(const SwapHint&) = delete;

    bool Showing = false;

    // After `delay` seconds the arrows appear and keep moving into the swap place.
    void Show(float delay);
    void Hide();

    platform::Node& ArrowUp() { return arrowUp_; }
    platform::Node& ArrowDown() { return arrowDown_; }

  private:
    // Reacts to the table's phases and changes.
    void WatchTable();
    Subscriptions watch_;
    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    // Each arrow moves in local y under a node at its resting place.
    platform::Node& arrowUp_;
    platform::Node& arrowDown_;
};
