#pragma once
// The stock counter: how many cards are left in the stock, as a number on a pill-shaped
// capsule on the stock's left edge, clear of the card turned up beside it. It is in use from the first turn to the end of a game; the
// capsule shifts a little to the right when the number drops to one digit.
//
// Nodes (under the engine's root, living the whole run): "PileCounter" holds the right-
// aligned text "Number" and the picture "Capsule" (PlayScreen/PileCounterCapsule), so the
// capsule travels with the counter.
#include <memory>
#include <string>

#include "platform/owned_node.h"
#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;

class PileCounter {
  public:
    explicit PileCounter(PlayContext& game);
    ~PileCounter();
    PileCounter(const PileCounter&) = delete;
    PileCounter& operator=(const PileCounter&) = delete;

    platform::Node* Capsule = nullptr;
    bool showing = false;  // in use: between the first turn and the end of the game
    float ShowX = -7.2f;   // the counter's x when shown, beside the stock (set by the scene)
    float HideX = -5.5f;   // and when hidden

    // Places for the screen type, empties the text and hides the capsule.
    void OnSceneStart();
    // Slides the counter out beside the stock and shows the count.
    void ShowCounter();
    void HideCounter();
    // Shows the number of cards now in the stock (nothing while not in use or at 0).
    void UpdateCounter();

    // What the counter shows now ("" when empty).
    const std::string& Text() const;
    platform::Node& node() { return node_; }

    // Local x of the capsule under a one-digit count (the number is right-aligned).
    static constexpr float kOneDigitShift = 0.19f;

  private:
    // Reacts to the table's phases and changes.
    void WatchTable();
    Subscriptions watch_;
    void SetText(const std::string& text);

    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& node_;
    platform::Node* number_ = nullptr;
};
