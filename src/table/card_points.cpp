/*
 * Rates how well each held card fits with the others its side could use. SetCardPoints first
 * clears every card of the deck, then ScoreSide pools a side's hand with its spare meld cards and
 * adds weighted counts of the deck's candidate cards found in that pool. Scores are added to what
 * a card already has, so the clearing has to come first.
 */
#include "table/card_points.h"

#include <algorithm>

#include "platform/node.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"

namespace {

void AddMeldSpares(std::vector<Card*>& out, const CardSlot& meld) {
    const auto& cards = meld.CardsList;
    if (meld.Count() == 4 && meld.cardInSlotMeldBy == MeldBy::Rank) {
        // Any one of the four can leave and three remain, so all are listed, although they cannot
        // all go together.
        out.insert(out.end(), cards.begin(), cards.end());
    } else if (meld.Count() > 3 && meld.cardInSlotMeldBy == MeldBy::Suit) {
        auto byId = [](const Card* a, const Card* b) { return a->CardID < b->CardID; };
        // Only the ends can leave a run without splitting it: ids 3, 4, 5, 6 lend 3 and 6.
        out.push_back(*std::min_element(cards.begin(), cards.end(), byId));
        out.push_back(*std::max_element(cards.begin(), cards.end(), byId));
    }
}

// Counts the members of `cards` that are also in `set`, compared by pointer.
int CountIn(const std::vector<Card*>& cards, const std::vector<Card*>& set) {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&set](const Card* c) {
        return std::find(set.begin(), set.end(), c) != set.end();
    }));
}

void ScoreSide(const Deck& deck, const Side& side) {
    std::vector<Card*> scored = side.Hand().CardsList;
    const std::vector<Card*> spares = SpareCards(side);
    scored.insert(scored.end(), spares.begin(), spares.end());
    for (Card* card : scored) {
        if (deck.SHOW_POINTS) card->_pointsTag->SetActive(true);
    }
    for (Card* card : scored) {
        float points = card->Points();
        // With one equal-rank card and one direct suit neighbour in the pool, a card starting at 0
        // gets 2 + 3 = 5.
        points += 2.0f * CountIn(deck.getMeldingCardsForCard(*card, MeldBy::Rank), scored);
        points += 3.0f * CountIn(deck.getMeldingCardsForCard(*card, MeldBy::Suit), scored);
        points += 1.0f * CountIn(deck.getOneCardAwayMeldingCardsForCard(*card), scored);
        points += 0.5f * CountIn(deck.getTwoCardsAwayMeldingCardsForCard(*card), scored);
        card->SetPoints(points);
    }
}

}  // namespace

std::vector<Card*> SpareCards(const CardSlot& meld1, const CardSlot& meld2, const CardSlot& meld3) {
    std::vector<Card*> out;
    for (const CardSlot* meld : {&meld1, &meld2, &meld3}) AddMeldSpares(out, *meld);
    return out;
}

std::vector<Card*> SpareCards(const Side& side) {
    const auto& melds = side.Melds();
    return SpareCards(*melds[0], *melds[1], *melds[2]);
}

void SetCardPoints(const Deck& deck, const Dealer& dealer) {
    for (Card* card : deck.CardsList) {
        card->_pointsTag->SetActive(false);
        card->SetPoints(0);
    }
    ScoreSide(deck, dealer.side(SideId::Enemy));
    ScoreSide(deck, dealer.side(SideId::Player));
}
