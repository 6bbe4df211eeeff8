#pragma once
// Calls from the table into the widgets around it: the stock counter, the undo and reject
// buttons, the turn hint, the result board and the hints. Those widgets attach themselves
// here when they are built; an empty hook does nothing, so the table plays without them.
#include <functional>

class Card;
class CardSlot;

struct TableHooks {
    std::function<void()> refreshPileCounter;  // the stock counter shows the count
    std::function<void()> hidePileCounter;
    std::function<void(CardSlot& meld)> popForMeld;  // offer the undo of a fresh meld
    std::function<void()> resetKnockDelay;           // the turn hint restarts its reminder
    std::function<void(bool quick, bool centered)> showBoard;  // the result board
    std::function<void(Card& card, CardSlot& meld)> showRejectButton;
    std::function<void()> hideRejectButton;
    std::function<bool()> rejectButtonShowing;
    std::function<void()> hideSwapHint;

    template <typename F, typename... Args>
    static void Call(const F& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
};
