#pragma once
// The expert's search: flat Monte Carlo over sampled deals. What the seat cannot see (the
// other hand but the cards known to be there, and the stock's order) is dealt at random from
// the unseen cards many times; on each deal every choice is played and the game played out
// greedily by both sides; the choice with the most wins (a tie half a win) over the same deals
// is taken. The answer depends only on the observation, the seed and the budget.
#include <cstdint>
#include <vector>

#include "ai/expert_moves.h"
#include "ai/expert_table.h"

namespace expert {

// What a player at the seat sees. `table` holds the seat's hand, every meld with its kind,
// the centre card, the turned-up stock card (as the stock's only card) and, in the other
// hand, only the cards known to be there (seen before they went in).
struct Observation {
    Table table;
    int8_t seat = 1;
    int8_t stockCount = 0;      // face down and turned up
    int8_t otherHandCount = 0;  // cards in the other hand, known or not
    Cards outOfPlay;            // the trash and any other card seen and gone
    // Cards on offer the other side left, when it had an empty meld and room for a card: it
    // held no two partners for them (the easy computer lays any meld it can), and its hand
    // has only lost cards since. Deals that give it such partners are drawn again.
    Cards otherDeclined;
    // What the other side did, to weigh deals by: its hand's comings and goings since the
    // deal, and the cards it gave away or left with the spare cards it had then. The other
    // side is taken to play as the easy computer (it gives away its least useful card and
    // lays any meld it can); deals under which it would have acted otherwise are drawn less.
    struct HandChange {
        int8_t card;
        bool arrived;
    };
    struct Act {
        bool gaveAway;  // gave `card` away; else left `card` on offer
        int8_t card;
        int16_t changesBefore;  // hand changes logged before it
        Cards spares;
        // It gave the card away after laying every meld it could, with a meld place free:
        // the hand it had then held no meld.
        bool laidAll = false;
        // Before that it added every hand card its melds of then (`melds`) would take.
        bool addedAll = false;
        SideCards melds;
    };
    std::vector<HandChange> otherChanges;
    std::vector<Act> otherActs;

    bool operator==(const Observation& o) const;
};

// The swap card; the card on offer; the card given away; what else to lay from the hand once
// the card on offer is dealt with (asked again after each meld or card it lays).
enum class Decision : int8_t { Swap, Offered, Pay, Arrange };

struct Budget {
    int playouts = 6000;  // spread over the choices
    int fewestDeals = 8;  // per choice, however many choices
    int mostDeals = 600;
    int handsWeighed = 2000;   // other hands drawn to find the ones its acts fit best
    int longestPlayout = 160;  // turns
};

// The choices of the decision, the easy computer's first.
std::vector<Move> Choices(const Observation& seen, Decision decision);
// The best choice; the easy computer's when nothing does better.
Move Decide(const Observation& seen, Decision decision, uint64_t seed, const Budget& budget = {});

// A small, fast random source whose sequence is the same on every platform.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next();
    int Below(int n) { return int(Next() % uint64_t(n)); }

  private:
    uint64_t s_;
};

// One deal of the unseen cards consistent with the observation.
Table Deal(const Observation& seen, Rng& rng);

}  // namespace expert
