// The deck's neighbour queries: the cards that could stand beside a card in a meld, found
// through the fixed id lists, so the answers never depend on where the cards lie.
#include "table/card.h"
#include "table/card_identity.h"
#include "table/deck.h"

void Deck::AddNeighbour(std::vector<Card*>& out, const Card& card, int offset,
                        NeighbourList list) const {
    // The list is asked about the starting card, not the neighbour. Without it, adding to the id
    // could run past the end of a suit into another.
    if (!InNeighbourList(list, card.CardID)) return;
    if (Card* neighbour = GetCardWithID(card.CardID + offset)) out.push_back(neighbour);
}

std::vector<Card*> Deck::getSameRankCardsForCard(const Card& card) const {
    std::vector<Card*> out;
    for (Card* other : CardsList) {
        if (other != &card && other->Rank == card.Rank) out.push_back(other);
    }
    return out;
}

std::vector<Card*> Deck::getMeldingCardsForCard(const Card& card, MeldBy by) const {
    std::vector<Card*> out;
    // This assigns the whole list, so it must come before the suit neighbours are appended. NA
    // takes both branches: same rank first, then one up, then one down.
    if (by == MeldBy::Rank || by == MeldBy::NA) out = getSameRankCardsForCard(card);
    if (by == MeldBy::Suit || by == MeldBy::NA) {
        AddNeighbour(out, card, +1, NeighbourList::NextUp);
        AddNeighbour(out, card, -1, NeighbourList::NextDown);
    }
    return out;
}

// For a rank 5 card these are the 7 and then the 3, each left out on its own if its list says no.
std::vector<Card*> Deck::getOneCardAwayMeldingCardsForCard(const Card& card) const {
    std::vector<Card*> out;
    AddNeighbour(out, card, +2, NeighbourList::TwoUp);
    AddNeighbour(out, card, -2, NeighbourList::TwoDown);
    return out;
}

std::vector<Card*> Deck::getTwoCardsAwayMeldingCardsForCard(const Card& card) const {
    std::vector<Card*> out;
    AddNeighbour(out, card, +3, NeighbourList::ThreeUp);
    AddNeighbour(out, card, -3, NeighbourList::ThreeDown);
    return out;
}

std::vector<Card*> Deck::getSameSuitTwoCardsUpForCard(const Card& card) const {
    std::vector<Card*> out;
    // Both steps ask TwoUp, so the answer is both cards or neither: a card with only one rank
    // above it gets an empty list.
    AddNeighbour(out, card, +1, NeighbourList::TwoUp);
    AddNeighbour(out, card, +2, NeighbourList::TwoUp);
    return out;
}

std::vector<Card*> Deck::getSameSuitTwoCardsAroundForCard(const Card& card) const {
    std::vector<Card*> out;
    // Again a pair or nothing: a 5 gives the 4 and the 6.
    AddNeighbour(out, card, -1, NeighbourList::Around);
    AddNeighbour(out, card, +1, NeighbourList::Around);
    return out;
}

std::vector<Card*> Deck::getSameSuitTwoCardsDownForCard(const Card& card) const {
    std::vector<Card*> out;
    // The nearer card comes first: a 5 gives the 4, then the 3.
    AddNeighbour(out, card, -1, NeighbourList::TwoDown);
    AddNeighbour(out, card, -2, NeighbourList::TwoDown);
    return out;
}
