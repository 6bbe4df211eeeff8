#pragma once
// A gold frame that blinks three times around one meld place. It lives the whole run and
// takes no input.
#include "platform/owned_node.h"
#include "playscreen/playscreen_nodes.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;
class CardSlot;

class MeldHint {
  public:
    explicit MeldHint(PlayContext& game);
    ~MeldHint();
    MeldHint(const MeldHint&) = delete;
    MeldHint& operator=(const MeldHint&) = delete;

    // Frames `meld` (a little larger than its own frame) and blinks, with a sound.
    void ShowAtSlot(CardSlot& meld);

    platform::Node& Frame() { return frame_; }

  private:
    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& frame_;
};
