#pragma once
// The computer player. It plays one side of the table only through the operations a finger
// causes: a hand-shaped cursor flies over the table, taps buttons and cards, picks a card up,
// carries it and drops it on a place, and the table validates the drop, changes turns and
// finds the winner exactly as for a person. It never sets the game's phase itself.
//
// A machine of 22 states: setting the state runs its step at once; a step either sets the
// next state itself or starts a cursor flight or a timer whose end sets it. Every timer lives
// on the machine's own node and every flight on the cursor (the wag on the pivot), so Abort
// cancels all pending steps by stopping the tweens of those nodes.
//
// The source is split by concern: ai_machine.cpp (the dispatcher and the plain steps),
// ai_cursor.cpp (cursor geometry, touches, the card-moving gesture, the forced drop,
// the take-over animation), ai_meld_search.cpp (the choices), ai_links.cpp (the buttons and
// widgets around the table it presses).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_state.h"
#include "ai/expert_moves.h"
#include "ai/expert_search.h"
#include "platform/ease.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "settings/settings_vocabulary.h"
#include "table/side.h"
#include "table/table_events.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class TableContext;
class Card;
class AiControls;
class CardSlot;
namespace expert {
class Mind;
}

class Ai {
  public:
    // The play-screen controls it presses; until they are lent, its presses do nothing.
    void SetControls(AiControls* controls) { controls_ = controls; }
    // Makes the machine's node, cursor, pivot and state label (under the engine's root: they
    // live the whole run) and binds it to its side's places.
    Ai(TableContext& game, AiSide side = AiSide::ENEMY, const std::string& name = "Ai");
    ~Ai();
    Ai(const Ai&) = delete;
    Ai& operator=(const Ai&) = delete;

    // --- the machine ---
    AiState aiState() const { return _aiState; }
    // Stores the state and runs Think.
    void SetAiState(AiState state);
    void Think();
    // Stops every pending step and flight, goes Idle and lets go of the held card. After it
    // the machine does nothing until its state is set again.
    void Abort();
    void SetAiPlayingSide();

    // --- the card-moving gesture; returns the seconds the plain gesture takes ---
    float MoveCardTo(Card* card, CardSlot* slot, bool idle_when_done, bool no_no_no, bool this_one);
    void TouchAnimation(float spped, bool double_touch);
    void CursorDown();
    void CursorUp();
    // Adds a dropped card to its target whatever the meld rules say.
    void Ahuevo(Card& card, CardSlot& slot);
    // The table took the dropped card into `target`, or into another meld of the same side
    // by splitting the target; `before` is where the card lay when it was dropped.
    static bool TakenByTable(const Card& card, const CardSlot* before, const CardSlot& target);
    // The computer takes over the side of an online player who left.
    void OnlinePlayerToLocalAiAnimation();

    // --- cursor geometry (world units; every point keeps the cursor's depth) ---
    platform::Vec3 CursorOutsideScreen_Position(float offset_x, float offset_y) const;
    float CursorOutsideScreen_Time() const;
    platform::Vec3 CursorOutsideScreenfromPosition_Position(platform::Vec3 fromPosition,
                                                            float offset_x, float offset_y) const;
    platform::Vec3 CursorOverPosition_Position(platform::Vec3 toPosition, float offset_x,
                                               float offset_y) const;
    float CursorToPosition_Time(platform::Vec3 toPosition) const;

    // --- the steps of the states ---
    void OnIdle();
    void OnSwap();
    void OnSortCards();
    void OnAddCardToSwap();
    void OnAiWasForced();
    void OnCardInCenter();
    void OnCardInPile();
    void OnMakeMeld();
    void OnKeepAdding();
    void OnSplitMelds();
    void OnJoinToMeld();
    void OnTryCardInPile();
    void OnComboMelds();
    void OnHand4or3Cards();
    void OnPayCard();
    void OnForceCard();
    void OnAddToCenter();
    void OnTrashGame();

    // --- the choices ---
    Card* getWorstCardAiHand() const;
    CardSlot* getEmptyMeld() const;
    float TryToInsertCardInMelds(Card* card);
    float TryToInsertPlayingCardInPlayerMelds();
    void MeldCardWithParnersCardsToEmptyMeld(Card* firstCard, std::vector<Card*> ParnersCards,
                                             AiState WhenDoneGotoAiState);
    void Meld4or3CardsInHandToEmptyMeld(std::vector<Card*> sortedCards);
    // The cards the search may combine with the card on offer (own hand and spare cards),
    // or with a hand card (the rest of the hand and the spare cards).
    std::vector<Card*> CandidatesForOfferedCard() const;
    std::vector<Card*> CandidatesForHandCard(const Card& card) const;
    // Partners of `card` among `candidates`: a run upward, around, downward, then equal
    // ranks, in the order the deck's queries give them; empty when none.
    std::vector<Card*> FindPartners(const Card& card, const std::vector<Card*>& candidates) const;

    // --- fields ---
    float CursorSpeedFactor = 15;  // world units per second
    platform::Node* Pivot = nullptr;
    platform::Node* Cursor = nullptr;
    std::string HandUp = "PlayScreen/HandUp";
    std::string HandDown = "PlayScreen/HandDown";
    std::string HumanHandUp = "PlayScreen/HumanHandUp";
    AiSide AI_PLAYING_SIDE;
    // The side of the table it plays, and the other one (set by SetAiPlayingSide).
    const Side* own_ = nullptr;
    const Side* others_ = nullptr;
    const Side& Own() const { return *own_; }
    const Side& Others() const { return *others_; }
    CardSlot* OwnHand() const { return &own_->Hand(); }
    bool SHOW_AI_STATE_TEXT = false;
    platform::Node* _aiStateText = nullptr;
    Card* HoldingCard = nullptr;
    Card* PlayingCard = nullptr;

    platform::Node& node() { return node_; }
    // Told of every state set, before its step runs (tests follow the machine with it).
    std::function<void(AiState)> stateWatcher;

    // --- the level (ai_level.cpp) ---
    // Fixed at each deal: the settings' level for the opponent in a local game, Easy online
    // (both devices must agree on what the computer that takes a side over would do) and for
    // the player's side, unless a level is set here for every game (self-play).
    ComputerLevel Level() const { return level_; }
    void SetLevelOverride(std::optional<ComputerLevel> level) { levelOverride_ = level; }
    // The expert's seat; null until it first plays.
    expert::Mind* mind() { return mind_.get(); }

  protected:
    // The player's-side machine plays online games too; this one stays idle in them.
    bool idleWhenOnline_ = true;
    // The player turns up the stock's first card after the swap: the player's-side machine
    // does so once its swap card is given and the exchange is done.
    bool turnsUpFirstStockCard_ = false;
    // The take-over animation; the player's side keeps the goodbye bubble where it is.
    void TakeOverAnimation(bool hideGoodGameBubble);

    TableContext& game_;
    platform::Engine& engine_;

  private:
    // Starts the swap and the turns it plays when the table announces them.
    void WatchTable();
    // The level: chosen at each deal, and the record of each local game's result.
    void WatchLevel();
    bool Expert() const { return level_ == ComputerLevel::Expert && mind_; }
    // The expert's choices where the easy computer takes its first possibility: the swap
    // card, what becomes of the card on offer, what else it lays from its hand, the card
    // given away and where.
    void ExpertSwap();
    void ExpertOffered();
    void ExpertArrange();
    void ExpertPay();
    void PrepareOffered();
    void PlayOffered(const expert::Move& move);
    void PlayArrange(const expert::Move& move);
    void PlayPay(const expert::Move& move);
    platform::Routine AwaitAnswer(expert::Decision decision,
                                  std::function<void(const expert::Move&)> then);
    Card* OwnCard(int id) const;
    // The table's own move check says the card may go there now.
    bool TableTakes(const Card* card, const CardSlot* to) const;
    ComputerLevel level_ = ComputerLevel::Easy;
    std::optional<ComputerLevel> levelOverride_;
    std::unique_ptr<expert::Mind> mind_;
    AiControls* controls_ = nullptr;
    Subscriptions watch_;
    AiState _aiState = AiState::Idle;
    platform::Node& node_;

    // +1 for the enemy at the top of the screen, -1 for the player at the bottom.
    float SideSign() const;
    // The pieces of a step that name one side of the table.
    bool SplitOwnMelds();
    void ResizeAndMoveOwnSlots();
    bool IsOwnMeld(const CardSlot* slot) const;
    bool IsOwnTurn() const;
    // The cursor is beyond its own screen edge (parked).
    bool CursorBeyondOwnEdge() const;
    std::vector<CardSlot*> OwnMelds() const;
    std::vector<CardSlot*> OpponentMelds() const;

    // What the turn start stops: the machine's own timers and flights, and cards on their way.
    void StopOwnAnimations();
    void SettleCards();
    // The turn start: a routine across its wait.
    platform::Routine OnIsAiTurn();
    platform::Routine TurnUpStockAfterSwap();
    void TurnUpFirstStockCard();
    // The wag, then the grip: run on the pivot.
    void NoNoNoThenGrip(Card* card);
    void Grip(Card* card);
    // How a gripped card is carried to its place.
    struct Carrying {
        platform::Vec3 end;
        float time = 0;
        platform::Ease horizontal = platform::Ease::InOutSine;
        platform::Ease firstHalf = platform::Ease::Linear;   // down to the dip
        platform::Ease secondHalf = platform::Ease::Linear;  // back up to the end point
        float dip = 0;
        bool idleWhenDone = false;
    };
    void Carry(Card* card, CardSlot* slot, const Carrying& carry);
    void PressSortButton(int pressesLeft);
    // Moves the cards to the target one after another, each after the previous gesture's
    // time; the last one's gesture goes idle when `lastIdles`, then `whenDone` is set.
    void MoveSequence(std::vector<Card*> cards, CardSlot* target, size_t index,
                      std::optional<AiState> whenDone, bool lastIdles);
    // Puts a parked cursor straight above the card, on its own side's edge.
    void PlaceCursorAbove(const Card& card);
    void Update();

    // The widgets around the table the machine presses (ai_links.cpp).
    platform::Vec3 OwnSortButtonPosition() const;
    void PressOwnSortButton();
    void PressStockButton();
    void HideGoodGameByeMessageBubble(float hideDelay);
    platform::Vec3 ConnectionStatusImagePosition() const;
};
