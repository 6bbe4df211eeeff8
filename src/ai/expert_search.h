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

    bool operator==(const Observation& o) const;
};

enum class Decision : int8_t { Swap, Offered, Pay };

struct Budget {
    int playouts = 1200;         // spread over the choices
    int fewestDeals = 8;         // per choice, however many choices
    int mostDeals = 160;
    int longestPlayout = 160;    // turns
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
