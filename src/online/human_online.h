#pragma once
// The other person, replayed: every card move that arrives from the other device is carried
// out on the local table by a drawn hand that flies in from above the screen, picks the card up,
// carries it along an arc and drops it through the same pick-up and drop a finger uses, so the
// local rules, sounds and layout apply. Moves are queued and replayed one at a time, in arrival
// order; a move the local rules refuse is forced in, so both tables stay alike.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/math.h"
#include "platform/owned_node.h"
#include "platform/routine.h"
#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;
class Card;
class CardSlot;

class HumanOnline {
  public:
    explicit HumanOnline(PlayContext& game);
    ~HumanOnline();
    HumanOnline(const HumanOnline&) = delete;
    HumanOnline& operator=(const HumanOnline&) = delete;

    void QueueCardMove(Card* card, CardSlot* slot);
    // The other device's other doings (a stock card turned up, a meld undone) keep their
    // place among its moves: at once when no move waits, else after the moves before it.
    // `ready`, when given, holds the action (and all behind it) until this table can take it.
    void QueueAction(std::function<void()> action, std::function<bool()> ready = {});
    // Returns the expected length of the whole move in seconds.
    float MoveCardTo(Card* card, CardSlot* slot, bool idle_when_done);
    // The forced drop of a move the local rules refused.
    void Ahuevo(Card& card, CardSlot& slot);
    void HintUnMeld(platform::Vec3 position);
    void HintRejectCard(platform::Vec3 position);
    // Stops the move under way and sends the hand away.
    void Abort();
    // A new online game starts: nothing of the last one's replay is left over.
    void ResetForNewGame();
    // While the other player's connection is down, its moves wait in the queue (the move
    // under way ends); they are replayed once it is back or gone.
    void SetWaiting(bool waiting) { Waiting = waiting; }
    void OnIdle();
    void CursorUp();
    void CursorDown();

    // --- fields ---
    float CursorSpeedFactor = 15;
    float WaitMultiplier = 1;
    platform::Node* Pivot = nullptr;
    platform::Node* Cursor = nullptr;
    std::string HandUp = "PlayScreen/HumanHandUp";
    std::string HandDown = "PlayScreen/HandDown";
    platform::Node* UnMeldDummy = nullptr;
    platform::Node* rejectCardDummy = nullptr;
    Card* HoldingCard = nullptr;
    bool HumanHandIsBusy = false;
    bool Waiting = false;
    std::deque<std::pair<Card*, CardSlot*>> CardQueue;

    bool Idle() const {
        return !HumanHandIsBusy && !HoldingCard && CardQueue.empty() && actions_.empty();
    }
    platform::Node& node() { return node_; }

  private:
    platform::Routine QueueLoop();
    bool TableDealt() const;
    void Update();
    void PopUp(platform::Node& dummy, platform::Vec3 position, float legTime);
    float AboveScreen() const;
    float TimeTo(platform::Vec3 point) const;

    struct Action {
        uint64_t afterMoves;  // runs once this many moves have been taken from the queue
        std::function<bool()> ready;
        std::function<void()> action;
    };
    std::deque<Action> actions_;
    uint64_t movesQueued_ = 0, movesStarted_ = 0;
    // The last replayed move the table laid: a drop is judged by it, not by where the card
    // lies a moment later (a meld that grew too long has split it off by then).
    MoveApplied lastLaid_{};
    Subscriptions watch_;

    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& node_;
};
