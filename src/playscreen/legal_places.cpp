#include "playscreen/legal_places.h"

#include <algorithm>
#include <array>

#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/side.h"
#include "table/table_context.h"

// The questions of the table's drop rule, each answered without acting on it; the drop rule
// itself decides the move when the card is let go.
namespace {

bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

bool OpensFrom(CardSlotType from, CardSlotType ownHand) {
    return from == CardSlotType::Pile || from == CardSlotType::Center || from == ownHand;
}

bool FitsMeld(TableContext& game, const CardSlot& meld, const Card& card) {
    if (meld.Count() == 0) return true;
    const std::vector<Card*> cards = meld.RankOrder();
    const Deck& deck = game.deck();
    if (meld.Count() == 1) {
        return card.Rank == cards.front()->Rank ||
               Contains(deck.getMeldingCardsForCard(card, MeldBy::NA), cards.front());
    }
    if (meld.cardInSlotMeldBy == MeldBy::Rank) return card.Rank == cards.front()->Rank;
    if (meld.cardInSlotMeldBy == MeldBy::Suit) {
        const std::vector<Card*> next = deck.getMeldingCardsForCard(card, MeldBy::Suit);
        return Contains(next, cards.front()) || Contains(next, cards.back());
    }
    return false;
}

bool MeldAllows(TableContext& game, const CardSlot& meld, const Card& card, CardSlotType from) {
    Dealer& dealer = game.dealer();
    const SideId ownId = SideOfPlace(meld.SlotType).value_or(SideId::Player);
    const Side& own = dealer.side(ownId);
    const Side& other = dealer.side(Other(ownId));
    if (SideOfPlace(from) != ownId) {
        if (own.AtLimit()) return false;
        if (from == other.Hand().SlotType) {
            if (other.Total() <= card.parentSlot->MaxNumberOfCards) return false;
            if (other.MeldsIncomplete()) return false;
        }
    }
    if (from == own.Hand().SlotType && meld.Count() == 0 &&
        (dealer.TopcardPileIsFaceUp() || dealer.ThereIsACardInCenter())) {
        return false;
    }
    if (meld.Count() == 0) {
        const GameState state = game.gameManager().gameState();
        const bool enemy = IsEnemyMeld(meld.SlotType);
        if (state != (enemy ? GameState::EnemysTurn : GameState::PlayersTurn)) return false;
        if (!OpensFrom(from, enemy ? CardSlotType::EnemyHand : CardSlotType::PlayerHand)) {
            return false;
        }
    }
    return FitsMeld(game, meld, card);
}

bool Accepts(TableContext& game, const CardSlot& place, const Card& card) {
    const CardSlot* from = card.parentSlot;
    if (!from || from == &place || !place.acceptDrops) return false;
    if (place.Count() >= place.MaxNumberOfCards) return false;
    Dealer& dealer = game.dealer();
    const CardSlotType f = from->SlotType;
    if (place.SlotType == CardSlotType::Swap) {
        if (game.gameManager().gameState() == GameState::SwappingDone || !IsHand(f)) return false;
        if (place.Count() == 1 && place.CardsList[0]->previousParentSlot == from) return false;
    }
    if (place.SlotType == CardSlotType::Center && IsHand(f)) {
        if (dealer.TopcardPileIsFaceUp() || dealer.ThereIsACardInCenter()) return false;
        const Side& giver =
            dealer.side(f == CardSlotType::PlayerHand ? SideId::Player : SideId::Enemy);
        if (giver.Total() <= from->MaxNumberOfCards || giver.MeldsIncomplete()) return false;
    }
    const auto allowed = dealer.ValidCardDirection.find(f);
    if (allowed == dealer.ValidCardDirection.end()) return false;
    const auto& to = allowed->second;
    if (std::find(to.begin(), to.end(), place.SlotType) == to.end()) return false;
    return !IsMeld(place.SlotType) || MeldAllows(game, place, card, f);
}

}  // namespace

std::vector<CardSlot*> PlacesAccepting(TableContext& game, const Card& card) {
    Dealer& d = game.dealer();
    const std::array<CardSlot*, 11> order{d.EnemyHand,   d.EnemyMeld1,  d.EnemyMeld2, d.EnemyMeld3,
                                          d.Swap,        d.Center,      d.Trash,      d.PlayerHand,
                                          d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
    std::vector<CardSlot*> places;
    for (CardSlot* place : order) {
        if (place && Accepts(game, *place, card)) places.push_back(place);
    }
    return places;
}
