#pragma once
// The expert's compact model of a table: plain arrays of card ids per place, the meld kinds,
// whose turn it is and what lies on offer. No cards, nodes or tweens: a play-out copies it
// thousands of times a decision. Its rules are the table's rules for the moves the computer
// players make (the meld rule, the limits, forcing, the discard, the end of a game).
#include <array>
#include <cstdint>

namespace expert {

// Card ids as on the table: 10 x (3 - suit position) + rank, 1 to 40; 0 is no card.
using CardId = int8_t;
inline int RankOf(int id) {
    return (id - 1) % 10 + 1;
}
inline int SuitOf(int id) {
    return (id - 1) / 10;
}
// Same suit, ranks one apart (runs never wrap).
inline bool SuitNeighbours(int a, int b) {
    return SuitOf(a) == SuitOf(b) && (a - b == 1 || b - a == 1);
}

// A place's cards in arrival order; a stock's top card is the last.
struct Cards {
    std::array<CardId, 40> id{};
    int8_t n = 0;

    int Count() const { return n; }
    bool Empty() const { return n == 0; }
    CardId operator[](int i) const { return id[i]; }
    CardId Back() const { return id[n - 1]; }
    void Add(int card) { id[n++] = CardId(card); }
    CardId PopBack() { return id[--n]; }
    bool Has(int card) const;
    // Takes the card out keeping the order of the rest; false when it is not here.
    bool Remove(int card);
    int Lowest() const;
    int Highest() const;
};

enum class Kind : int8_t { NA = 0, Suit = 1, Rank = 2 };

struct SideCards {
    Cards hand;
    std::array<Cards, 3> melds;
    std::array<Kind, 3> kind{};

    int Total() const;
    bool MeldsIncomplete() const;
    // The first empty meld, or -1.
    int EmptyMeld() const;
    // The meld rule: an empty meld takes anything; one card takes an equal rank or a suit
    // neighbour; a rank meld its rank; a run a neighbour of either end.
    bool Accepts(int meld, int card) const;
    // Adds a card to a meld, fixing the kind when the second card joins.
    void AddToMeld(int meld, int card);
    // Cards that may leave a meld without breaking it: all four of a four-card rank meld, the
    // lowest and highest of a run of four or more.
    void Spares(Cards& out) const;
};

enum class Outcome : int8_t { None, PlayerWins, EnemyWins, Tie };

// Sides are indexed as SideId: 0 the player, 1 the enemy.
struct Table {
    std::array<SideCards, 2> side;
    Cards stock;              // face down, top last
    bool stockTopUp = false;  // the top stock card is turned up and on offer
    CardId centre = 0;        // the card on offer in the centre, or 0
    int8_t handMax = 9;
    int8_t toMove = 0;
    Outcome outcome = Outcome::None;
    // In a play-out the searching side gives away, of its least useful cards, one the other
    // side's dealt hand and melds cannot take (the other side plays as the easy computer).
    int8_t carefulSide = -1;
    // The turn stops before its card is given away (the searcher weighs each give-away).
    bool stopBeforePay = false;

    bool AtLimit(int s) const { return side[s].Total() == handMax + 1; }
    bool OnOffer() const { return stockTopUp || centre != 0; }
    // The table's winner and tie check: a side at its limit with an empty hand and complete
    // melds wins (the enemy is checked first); with neither at its limit, no stock and no
    // centre card it is a tie.
    void CheckEnd();
    // Turns the top stock card up, discarding a centre card nobody took; false when a side
    // is at its limit or the stock is empty.
    bool TurnUp();
    // Splits an over-long meld of the side into an empty one, as the table does after a drop.
    bool SplitMelds(int s);
    // May side s force `card` onto meld m of the other side? From the hand the giver must
    // have taken a card and have complete melds; the taker must be below its limit.
    bool MayForce(int s, int m, int card, bool fromHand) const;
    // May side s give `card` from its hand to the centre?
    bool MayDiscard(int s) const;
};

// Two of the cards would lay a meld with `x`: a run up, around or down, or two of its rank.
bool HasPartners(const Cards& cards, int x);

// The usefulness score the computer gives away its least useful card by: over the side's
// hand and spare cards, 2 for each equal rank, 3 for each suit neighbour, 1 for each card of
// the suit two ranks away and 0.5 for three.
float Points(const SideCards& side, int card);
// The hand card with the lowest score, the first in hand order on a tie; 0 for an empty hand.
int WorstCard(const SideCards& side);

}  // namespace expert
