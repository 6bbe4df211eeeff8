#pragma once
// The table's orchestrator: it holds the sixteen places, knows which place may send a card to
// which (ValidCardDirection), resolves a dropped card by offering it to the places in a fixed
// order, answers the counts and limits the drop rule consults, points out cards with hints,
// decides which cards may be touched, lays out each side's row of hand and melds, and checks
// for a winner. The places are made once, under a node that lives the whole run, and stay
// off line until a game uses them.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/owned_node.h"
#include "platform/routine.h"
#include "table/move_check.h"
#include "table/side.h"
#include "table/table_events.h"
#include "table/vocabulary.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class TableContext;
class Card;
class CardSlot;
struct CardSlotConfig;

class Dealer {
  public:
    explicit Dealer(TableContext& game);
    ~Dealer();
    Dealer(const Dealer&) = delete;
    Dealer& operator=(const Dealer&) = delete;

    // --- the sixteen places (never null) ---
    CardSlot* ShuffleProLeftHand = nullptr;
    CardSlot* ShuffleProRightHand = nullptr;
    CardSlot* ShuffleProReadyPile = nullptr;
    CardSlot* Pile = nullptr;
    CardSlot* EnemyHand = nullptr;
    CardSlot* EnemyMeld1 = nullptr;
    CardSlot* EnemyMeld2 = nullptr;
    CardSlot* EnemyMeld3 = nullptr;
    CardSlot* PlayerHand = nullptr;
    CardSlot* PlayerMeld1 = nullptr;
    CardSlot* PlayerMeld2 = nullptr;
    CardSlot* PlayerMeld3 = nullptr;
    CardSlot* Swap = nullptr;
    CardSlot* Center = nullptr;
    CardSlot* Trash = nullptr;
    CardSlot* PileRevealed = nullptr;

    // The opponent's cards are moved by the program (the computer, or a remote person's
    // replayed moves), not by touches on this device.
    bool EnemyIsAI = true;
    std::string PixelatedHandSprite = "PlayScreen/PixelatedHandSprite";
    std::string HumanHandSprite = "PlayScreen/HumanHandSprite";
    platform::Node* EnemyHandIcon = nullptr;  // the opponent's badge beside its hand
    bool SHOW_ENEMY_CARDS = false;
    bool SHUFFLE_NO_DELAY = false;
    bool DEAL_CUSTOM_CARDS = false;
    std::vector<int32_t> CARD_IDS_IN_SWAP;
    // Pile, Center, Trash, EnemyHand, EnemyMeld1..3, PlayerHand, PlayerMeld1..3.
    std::array<CardSlot*, 11> SLOTS{};
    std::string LastMovedSuit;
    bool TopPileCardAnimationRunningNotToFaceUp = false;
    bool DealIsDone = false;
    std::map<CardSlotType, std::vector<CardSlotType>> ValidCardDirection;

    // --- counts and limits ---
    int32_t CardsInPile() const;
    bool IsThisTheTopPileCard(const Card& card) const;
    bool TopcardPileIsFaceUp() const;
    bool ThereIsACardInCenter() const;
    int32_t NumberOfCardsDealtToHands() const;
    // One side's hand and melds, and what the rules ask of them.
    Side& side(SideId id) { return id == SideId::Player ? *playerSide_ : *enemySide_; }
    const Side& side(SideId id) const { return id == SideId::Player ? *playerSide_ : *enemySide_; }
    // The opponent's three melds, then the player's.
    std::array<CardSlot*, 6> AllMelds() const;
    // Both hands hold 8 cards with the setting Deal8Cards, else 9.
    void UpdateMaxNumberOfCardsInHands();

    // --- hints ---
    void HintTopCardInPile();
    void HintCardInCenter();
    void HintIncopletedMeld();

    // --- moves ---
    // A dropped card: the places under it are offered it in a fixed order, each checked by the
    // move check; the first that allows it gets it (ApplyMove), each refusal hints by its reason,
    // and a card nobody takes flies home.
    void ValidateCardMove(Card& card, MoveOrigin origin = MoveOrigin::Touch);
    // The move check of `card` from where it lies to `to`, on the table as it is now.
    MoveVerdict CheckMove(const Card& card, const CardSlot& to) const;
    // The one way a move is made: the turn effect, the add, the sound, the winner check, the
    // split of an over-long meld, then MoveApplied. Only for a move the check allowed.
    void ApplyMove(Card& card, CardSlot& to, const MoveVerdict& verdict, MoveOrigin origin);
    // A move another player has already made (the computer's carried card that missed its place,
    // the other device's move): applied even when this table's check refuses it, which is logged.
    void ForceMove(Card& card, CardSlot& to, MoveOrigin origin);
    // The hint a refused drop gives.
    void HintFor(const MoveVerdict& verdict, const CardSlot& to);
    // Splits an over-long meld of the side into its next melds; true when one was split.
    bool SplitMelds(SideId id);
    void MoveCardToTrash(Card* card);
    void DoWeHaveAWinner();
    // An online tie has been seen and is declared a moment later.
    bool TiePending() const { return tiePending_; }

    // --- undo and rejection ---
    // Sends every card of the meld back where it came from (a stock card to its turned-up
    // place); online is true when the other device made the undo (or in a local game).
    void UndoMeld(CardSlot* Meld, bool online);
    // Throws the forced card back onto the opponent's meld and gives the opponent the turn.
    void RejectCard(CardSlot* Meld, bool online);
    // The other device threw back the card this side forced onto its meld: the card joins this
    // side's `meld` and the turn is this side's, once (no forcing sound, no reject button).
    void TakeThrownBack(Card& card, CardSlot& meld);
    // The first opponent meld holding cards that would take the forced card.
    CardSlot* RejectedDestinationCardSlot();
    // The card the opponent last forced onto one of the player's melds.
    Card* cardForced = nullptr;

    // --- which cards may be touched ---
    // The side whose turn it is is moved by touches on this device: always the player, and
    // the opponent too when nobody else plays it.
    bool TouchedHereThisTurn() const;
    // Starts the routine that waits for the deck to settle and then enables the right cards.
    void UpdatePlayingCardsStatus();

    // --- the shuffle and the deal ---
    void ShuffleJumping();
    void ShufflePro();
    void ShufflePile();
    // Deals MaxNumberOfCards to each hand, one pair every 0.2 s, and turns the hands up
    // 2.5 s after it started.
    void DealCardsToPlayers();
    // The hand places are turned over while their cards arrive.
    void EnemyHandCardSlotUp();
    void EnemyHandCardSlotDown();
    void PlayerHandCardSlotUp();
    void PlayerHandCardSlotDown();

    // --- the swap ---
    void EnableSwap();
    void DoCardsSwap();
    void DoCardsSwapAction();
    void HideSwapKeepSortButtons();

    // --- showing and hiding places ---
    void HideSwapCenterAndMeldSlots();
    // Every place off line (the play-screen buttons are the play screen's own to hide).
    void HideAllSlots();
    void HideAllMleds();
    // After `delay` seconds both rows are laid out and the six melds go on line.
    void ShowAllMleds(float delay);
    void EnableCenter();
    void HideCenter();
    void HideTrash();
    void ToggleSortEnemyHand();
    void ToggleSortPlayerHand();
    void MakeCardsFly();
    void GoToMainMenu(float delay);

    // --- the stock and the end of a game ---
    // Turns up the top stock card beside the stock; the first one after the swap starts
    // the first turn. False when nothing was turned up (a side at its limit, an empty stock).
    bool FlipTopPileCard();
    void RevealCardsInEnemyHand(float wait);
    void RevealCardsInPile(float wait);

    // --- diagnostics (a developer screen) ---
    void ShowSlotLabels();
    void HideSlotLabels();
    void ShowSlotIcons();
    void HideSlotIcons();
    void FlipEnemyHandCardSlot();
    void FlipPlayerHandCardSlot();
    void SpreadCardsInEnemyHand();
    void SpreadCardsInPlayerHand();
    void MakeCardsEnable();
    void MakeCardsDisaled();
    void TopCardPileToCenter();

    // --- layout of each side's row ---
    void ResizeAndMovePlayerSlots();
    void ResizeAndMoveEnemySlots();
    void ResizeAndMoveSlotsMobile(CardSlot& HAND, CardSlot& MELD_1, CardSlot& MELD_2,
                                  CardSlot& MELD_3);
    void ResizeAndMoveSlotsTablet(CardSlot& HAND, CardSlot& MELD_1, CardSlot& MELD_2,
                                  CardSlot& MELD_3);
    // One-off adjustment of the fixed places on a tablet.
    void AdjustSlots();
    // The trash keeps to the middle row's right side, clear of the centre and of the exit
    // button; the stock revealed at the end of a game spreads over the room left of it.
    void PlaceTrashAndRevealedStock();
    // The opponent's badge, once the stock has its place.
    void PlaceBadge();

    // The usefulness scores, recomputed on every addition of a card to a place; they come
    // with the computer opponent.
    void setCardPoints();

    platform::Node& node() { return node_; }
    // All sixteen places in the order of their fields.
    std::vector<CardSlot*> AllPlaces() const;

  private:
    void MakePlaces();
    CardSlot* MakePlace(const std::string& name, const CardSlotConfig& config);
    void BuildDirectionTable();
    void ResizeAndMoveSlots(bool tablet, CardSlot& HAND, CardSlot& MELD_1, CardSlot& MELD_2,
                            CardSlot& MELD_3);
    void SplitMeldInto(CardSlot& source, CardSlot& target);
    // A card laid on the other side's meld in a side's turn gives that side the turn at once
    // (and offers the player the throw-back of a card forced onto its meld).
    void GiveTurnForForcedCard(Card& card, CardSlot& to);
    platform::Routine WaitUntilDeckIsReady();
    platform::Routine WaitForSwapCards();
    void ReturnToTurnedUpPlace(Card& card);
    // The deal's last steps, 2.5 s after it started.
    void TurnHandsUp();
    void ShowBadge(const std::string& picture);

    TableContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& node_;
    std::vector<std::unique_ptr<CardSlot>> places_;
    std::unique_ptr<Side> playerSide_, enemySide_;
    bool tiePending_ = false;  // an online tie is about to be declared
};
