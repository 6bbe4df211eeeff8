// The meld rule as the computer's search asks it of a place, which meld cards may be taken
// off, and what an online game reports. Whether a move is allowed is the move check's.
#include <algorithm>

#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/table_context.h"
#include "table/table_events.h"

namespace {

bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

void CardSlot::SettleMeldKindFromFirstTwo() {
    if (Count() < 2) return;
    const Card* a = CardsList[0];
    const Card* b = CardsList[1];
    if (a->Rank == b->Rank) {
        cardInSlotMeldBy = MeldBy::Rank;
    } else if (a->Suit == b->Suit) {
        cardInSlotMeldBy = MeldBy::Suit;
    }
}

bool CardSlot::canICameIn(Card& card) {
    game_.dealer().LastMovedSuit = card.Suit;
    if (Count() == 0) {
        cardInSlotMeldBy = MeldBy::NA;
        return true;
    }
    const std::vector<Card*> cards = RankOrder();
    const Deck& deck = game_.deck();
    if (Count() == 1) {
        Card* only = cards.front();
        if (card.Rank == only->Rank) {
            cardInSlotMeldBy = MeldBy::Rank;
            return true;
        }
        if (Contains(deck.getMeldingCardsForCard(card, MeldBy::NA), only)) {
            cardInSlotMeldBy = MeldBy::Suit;
            return true;
        }
        return false;
    }
    if (cardInSlotMeldBy == MeldBy::Rank) return card.Rank == cards.front()->Rank;
    if (cardInSlotMeldBy == MeldBy::Suit) {
        // A run grows at either end.
        const std::vector<Card*> neighbours = deck.getMeldingCardsForCard(card, MeldBy::Suit);
        return Contains(neighbours, cards.front()) || Contains(neighbours, cards.back());
    }
    return false;
}

// A card may leave a meld only when the meld stays complete without it.
void CardSlot::UpdateCardsStatInMeld() {
    if (cardInSlotMeldBy == MeldBy::Rank && Count() == 4) {
        for (Card* card : CardsList) card->SetState(CardState::Enable);
    } else if (cardInSlotMeldBy == MeldBy::Suit && Count() >= 4) {
        const std::vector<Card*> cards = RankOrder();
        cards.front()->SetState(CardState::Enable);
        cards.back()->SetState(CardState::Enable);
    }
}
