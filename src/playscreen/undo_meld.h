#pragma once
// The undo button: a small round button that pops out beside a meld that has just been
// started (one or two cards). A tap sends every card of that meld back where it came from,
// so a side can take back a meld it cannot complete.
//
// MeldButton is the motion both meld buttons share (the reject button moves the same way).
// Nodes, under the engine's root and living the whole run: a holder that stands on the meld
// (parked at x = 23 while out of use) and its child "Button" with the picture and a circular
// touch area, which slides out from the meld towards the screen's edge.
#include <functional>
#include <memory>
#include <string>

#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;
class CardSlot;

class MeldButton {
  public:
    MeldButton(PlayContext& game, const std::string& name, const std::string& picture,
               std::function<void()> onClick);
    ~MeldButton();
    MeldButton(const MeldButton&) = delete;
    MeldButton& operator=(const MeldButton&) = delete;

    // Local y of the button beside a meld: shown, and leaving towards the screen's edge.
    static float ShownY(const CardSlot& meld);
    static float LeavingY(const CardSlot& meld);

    // Upright at once, before a new pop.
    void ResetRotation();
    // Pops out beside `meld`: slides along when it already stands by it (`same`), else shows
    // at the meld at once; the touch area is enabled when the button has come out.
    void PopBeside(CardSlot& meld, bool same);
    // Slides away from `meld` over the screen's edge, then hides and parks.
    void SlideAway(CardSlot& meld);
    // The tapped button spins and slides away; `then` runs when it is parked.
    void ClickAway(CardSlot& meld, std::function<void()> then);
    // Ducks away for a while (a dialog covers the table); `then` runs when it may come back.
    void Duck(CardSlot& meld, std::function<void()> then);
    // Hidden, untouchable, out of sight.
    void Park();
    // The same at once, whatever the button was doing.
    void ParkAtOnce();

    bool Visible() const;
    bool TouchEnabled() const;
    platform::Node& holder() { return holder_; }
    platform::Node& button() { return *button_; }

  private:
    void StopMoving();

    platform::Engine& engine_;
    platform::Node& holder_;
    std::weak_ptr<void> holderLife_;
    platform::Node* button_ = nullptr;
};

class UndoMeld {
  public:
    explicit UndoMeld(PlayContext& game);
    ~UndoMeld();
    UndoMeld(const UndoMeld&) = delete;
    UndoMeld& operator=(const UndoMeld&) = delete;

    CardSlot* currentMeld = nullptr;  // the meld the button stands by

    // A card has been accepted into `meld`: offer its undo while it holds one or two cards.
    void PopForMeld(CardSlot& meld);
    void Hide();
    // Parked and hidden when a scene starts.
    void OnSceneStart();
    // Out of the way while the exit dialog is open; back 2.5 s later.
    void Duck();
    // A tap (online false), or the other device's undo (online true, currentMeld set first).
    void OnClick(bool online);

    MeldButton& button() { return button_; }

  private:
    PlayContext& game_;
    Subscriptions watch_;  // pops when a meld is offered
    MeldButton button_;
};
