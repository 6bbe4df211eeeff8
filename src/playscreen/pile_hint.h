#pragma once
// The ring that pulses around the stock from the end of the swap until the first card is
// turned up, with a soft pop at each pulse. It lives the whole run and takes no input.
#include "platform/owned_node.h"
#include "playscreen/playscreen_nodes.h"
#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;

class PileHint {
  public:
    explicit PileHint(PlayContext& game);
    ~PileHint();
    PileHint(const PileHint&) = delete;
    PileHint& operator=(const PileHint&) = delete;

    bool Showing = false;

    // After 1 s the ring appears and pulses until Hide.
    void Show();
    void Hide();

    platform::Node& Circle() { return circle_; }

  private:
    // Reacts to the table's phases and changes.
    void WatchTable();
    Subscriptions watch_;
    // One 2 s pulse: the ring grows and fades out; the next begins as it ends.
    void Pulse();

    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& circle_;
};
