#pragma once
// How useful each card is to the side holding it: the score the computer player uses to
// choose the card it gives away, and the spare cards, which already lie in a side's melds
// but could leave them without breaking them.
#include <vector>

class Card;
class CardSlot;
class Deck;
class Dealer;
class Side;

// For each meld place in order: a rank meld of exactly four lends all four cards; a run of
// more than three lends its lowest and its highest card (by card id). Nothing else is spare.
std::vector<Card*> SpareCards(const CardSlot& meld1, const CardSlot& meld2, const CardSlot& meld3);
// The same over one side's three melds.
std::vector<Card*> SpareCards(const Side& side);

// Zeroes every card's score, then scores each side's hand plus spare cards (the enemy's
// first): 2 for each equal-rank card of the set, 3 for each direct suit neighbour, 1 for
// each same-suit card two ranks away and 0.5 for each three ranks away.
void SetCardPoints(const Deck& deck, const Dealer& dealer);
