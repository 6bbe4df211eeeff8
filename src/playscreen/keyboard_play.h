#pragma once
// The whole game by keyboard. Left and Right move a highlight over what the player may take
// now (the hand's cards left to right, the movable cards of its melds, the stock button, the
// card turned up, the centre card); Tab and Shift+Tab choose among the places that would take
// the highlighted card; Enter or Space plays it there with a finger's gesture (pick-up, the
// card carried over the place, the drop), or presses the stock button. Only what a finger
// could touch is offered, so the keys never do what the mouse cannot.
#include <vector>

#include "platform/keys.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class Card;
class CardSlot;
class PlayContext;

class KeyboardPlay {
  public:
    // Listens while `owner` (a node of the play scene) lives; draws its rim under it.
    KeyboardPlay(PlayContext& game, platform::Node& owner);

    // What Left and Right move over: a card, or the stock button (card null).
    struct Choice {
        Card* card = nullptr;
        bool operator==(const Choice&) const = default;
    };
    std::vector<Choice> Choices() const;

    // The highlighted card (null: none, or the stock button) and the place Enter plays it on.
    Card* chosenCard() const { return shown_ ? chosen_.card : nullptr; }
    bool stockChosen() const { return shown_ && !chosen_.card && stockShown_; }
    CardSlot* target() const { return target_; }
    bool Shown() const { return shown_; }

    bool OnKey(platform::GameKey key);
    bool StockButtonUsable() const;

  private:
    void Move(int step);
    void NextTarget(int step);
    void Play();
    // Keeps the choice valid as the table changes, and the rim on it.
    void Follow();

    PlayContext& game_;
    platform::Engine& engine_;
    platform::Node& rim_;
    bool shown_ = false;  // the first key shows the rim; a mouse player never sees it
    bool stockShown_ = false;
    Choice chosen_;
    CardSlot* target_ = nullptr;
    bool playing_ = false;  // a gesture is under way
};
