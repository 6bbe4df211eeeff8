#pragma once
// Where a card may go: the places that would take it if it were let go over them now, in the
// order the table offers a dropped card to its places. The card's own place is never among
// them. Asked by the glow under a held card and by the keyboard's Tab; it changes nothing on
// the table (no hint, no sound, no turn).
#include <vector>

class Card;
class CardSlot;
class TableContext;

std::vector<CardSlot*> PlacesAccepting(TableContext& game, const Card& card);
