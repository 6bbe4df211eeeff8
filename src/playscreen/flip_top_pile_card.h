#pragma once
// The stock button: an invisible touch area over the stock. A tap turns up the stock's top
// card (unless the deck is busy) and disables the button until the next turn enables it; a
// press that turns nothing up leaves it enabled. A tap answers only in a turn of a side the
// local user plays; the computer opponent and the online layer press it through
// OnFlipTopPileCard.
#include <memory>

#include "platform/owned_node.h"
#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;

class FlipTopPileCard {
  public:
    explicit FlipTopPileCard(PlayContext& game);
    ~FlipTopPileCard();
    FlipTopPileCard(const FlipTopPileCard&) = delete;
    FlipTopPileCard& operator=(const FlipTopPileCard&) = delete;

    // Hides the picture and puts the button over the stock for the screen type.
    void OnSceneStart();
    void OnTap();
    void OnFlipTopPileCard();
    void EnableButtonFlipTopPileCard();
    void DisableButtonFlipTopPileCard();
    bool ButtonEnabled() const;

    platform::Node& node() { return node_; }

  private:
    // Reacts to the table's phases and changes.
    void WatchTable();
    Subscriptions watch_;
    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& node_;
};
