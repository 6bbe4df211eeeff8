#pragma once
// The deck: the owner of all 40 cards. It makes them once, gives them their identities for
// the deck style in force, does everything done to the whole deck (fly, enable, disable,
// turn, freeze all but a held card, re-stack in depth), runs the three shuffles that fill the
// stock, and answers the neighbour queries the meld rule and the computer opponent rest on.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/owned_node.h"
#include "platform/routine.h"
#include "table/slot_ref.h"
#include "table/vocabulary.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class TableContext;
class Card;
class CardSlot;
enum class NeighbourList;

// The values the scene gives the deck.
struct DeckConfig {
    platform::Vec3 _birthPosition{0, -14, 0};  // below the screen until the set-up brings it in
    CardFacing _birthFacing = CardFacing::Down;
    bool SHOW_POINTS = false;  // show every card's usefulness score
    bool ONLY_ONES = false;    // diagnostic: only the four rank-1 cards
};

class Deck {
  public:
    explicit Deck(TableContext& game, DeckConfig config = {});
    ~Deck();
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    platform::Vec3 _birthPosition;
    CardFacing _birthFacing;
    CardState DeckState = CardState::Disabled;
    float cardsGap = 0.5f;
    bool deckIsBusy = false;
    bool SHOW_POINTS;
    bool ONLY_ONES;
    std::map<std::string, std::array<std::string, 4>> myDeckStyles;
    std::vector<Card*> CardsList;  // creation order
    int32_t numberOfCards = 40;
    static constexpr float CardStackDelay = 0.025f;

    // Depth of the held card is -2 x this.
    float OnTopOfDeckZ() const { return cardsGap * numberOfCards; }

    // --- identities ---
    void Create();
    void ChangeDeckStyleBaseOnSettings(float _startDelay, bool _shake);
    void ToggleShowCardPoints();

    // --- whole-deck states and facings ---
    void FlyingDeck();
    void EnableDeck();
    void DisableDeck();
    void FaceUp();
    void FaceDown();
    void FlipCardWave(CardFacing facing);
    void FlipCardRandom(CardFacing facing);
    // Turns the deck face down one of three ways; returns the pause the next steps wait.
    float FaceDownRandom();
    void FreezeDeckButThisCard(Card& card);
    void RestoreDeck();
    void ReArangeCardInZ();
    void ShakeCardsWithRank(int32_t rank);

    // --- orders and look-ups ---
    std::vector<Card*> SortCardsInX() const;
    std::vector<Card*> SortCardsInZ() const;  // farthest first
    std::vector<Card*> ShuffledCardsList();
    // Shuffles in place with the game's random source and returns the same array.
    std::vector<int32_t>& ShuffleArray(std::vector<int32_t>& array);
    Card* GetCardWithID(int32_t id) const;

    // --- moving the deck ---
    void MoveDeck(CardSlot* slot, float delay);
    void StackDeck(CardSlot* slot, float delay, bool shuffled);

    // --- the shuffles ---
    void ShufflePile(CardSlot* Pile);
    void ShuffleJumping(float delay, CardSlot* ShuffledPile, CardSlot* Pile);
    void ShufflePro(float delay, CardSlot* Lefthand, CardSlot* RightHand, CardSlot* ShuffledPile,
                    CardSlot* Pile);
    void CutDeckInTwo_Animation(CardSlot* ShuffledPile, CardSlot* Lefthand, CardSlot* RightHand,
                                float delay);

    // --- neighbour queries (new lists, in the order stated) ---
    std::vector<Card*> getMeldingCardsForCard(const Card& card, MeldBy by) const;
    std::vector<Card*> getOneCardAwayMeldingCardsForCard(const Card& card) const;
    std::vector<Card*> getTwoCardsAwayMeldingCardsForCard(const Card& card) const;
    std::vector<Card*> getSameRankCardsForCard(const Card& card) const;
    std::vector<Card*> getSameSuitTwoCardsUpForCard(const Card& card) const;
    std::vector<Card*> getSameSuitTwoCardsAroundForCard(const Card& card) const;
    std::vector<Card*> getSameSuitTwoCardsDownForCard(const Card& card) const;

    platform::Node& node() { return node_; }

  private:
    void SetIdentities(bool shake);
    void AddAll(CardSlot& slot, const std::vector<Card*>& cards);
    void MoveOntoPileOnline(SlotRef pile);
    void EndBusyAfterShuffle();
    void JumpCard(Card& card, int jumps);
    bool SharedOrderReady() const;
    // Stacks the cards one every CardStackDelay; with `endsBusy` the deck stops being busy
    // once the last of them has landed.
    void Stack(SlotRef slot, float delay, bool shuffled, bool endsBusy);
    platform::Routine StackRoutine(SlotRef slot, std::vector<Card*> cards, bool endsBusy);
    platform::Routine MergeRoutine(SlotRef Lefthand, SlotRef RightHand, SlotRef ShuffledPile);
    platform::Routine WaitForSharedOrder(SlotRef pile);
    // The card `offset` ranks away in the same suit, when `list` says it exists.
    void AddNeighbour(std::vector<Card*>& out, const Card& card, int offset,
                      NeighbourList list) const;

    TableContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& node_;
    std::vector<std::unique_ptr<Card>> cards_;
    // The stock waits for the online shared order; the shuffle's end keeps the deck busy.
    bool waitingForSharedOrder_ = false;
    bool shuffleEnded_ = false;
};
