#pragma once
// The moves of the compact table: the greedy play of the easy computer (the expert's play-out
// policy, and its model of an opponent), and the choices the expert weighs at each of its
// decisions, each applied as the table would play it and then finished greedily.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/expert_table.h"

namespace expert {

// What the expert decides: a card and where it goes, in card ids and meld indices (0 to 2).
struct Move {
    enum class Kind : int8_t {
        NewMeld,          // the card on offer opens an empty meld with partners
        JoinMeld,         // the card on offer joins own meld `meld`
        ForceOffered,     // the centre card is forced onto the other side's meld `meld`
        TurnUpStock,      // the centre card is left for the trash and the stock turned up
        OfferedToCentre,  // the turned-up stock card is passed on: centre, or forced (`meld`)
        Pay,              // a hand card given away: centre (meld -1) or forced onto `meld`
        Swap,             // the hand card laid on the swap place
        HandMeld,         // hand card `card` opens an empty meld with partners
        AddFromHand,      // hand card `card` joins own meld `meld`
        KeepHand,         // no more melds from the hand this turn: on to the card given away
    };
    Kind kind = Kind::Pay;
    int8_t card = 0;
    int8_t meld = -1;
    int8_t partnerCount = 0;
    std::array<int8_t, 3> partners{};

    bool operator==(const Move& o) const;
};

// The side to move plays its whole turn as the easy computer would; the turn then belongs to
// the other side, or the game is over.
void PlayTurn(Table& t);
// Plays turns until the game ends or `maxTurns` have passed (then it counts as a tie).
void PlayOut(Table& t, int maxTurns);

// The choices of the side to move for the card on offer (the centre card, or the turned-up
// stock card), the easy computer's own first.
std::vector<Move> OfferedMoves(const Table& t);
// The hand cards it may give away, each to the centre and onto every meld that takes it.
std::vector<Move> PayMoves(const Table& t);
// What the side to move may still lay from its hand once the card on offer is dealt with: a
// new meld (each set of partners), a card onto an own meld, or nothing more; the easy
// computer's own first.
std::vector<Move> ArrangeMoves(const Table& t);
// The hand cards of side s it may lay on the swap place, the easy computer's choice first.
std::vector<Move> SwapMoves(const Table& t, int s);

// Plays the move for the side to move and finishes its turn greedily.
void Apply(Table& t, const Move& m);
// The swap: side s gives `card`, the other side its least useful card; then the first stock
// card is turned up and `first` plays first.
void ApplySwap(Table& t, int s, int card, int first);

}  // namespace expert
