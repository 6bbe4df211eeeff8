#include "ai/expert_search.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace expert {

namespace {

bool Same(const Cards& a, const Cards& b) {
    return a.n == b.n && std::equal(a.id.begin(), a.id.begin() + a.n, b.id.begin());
}

void Mark(const Cards& cards, std::array<bool, 41>& seen) {
    for (int i = 0; i < cards.n; ++i) seen[cards[i]] = true;
}

int Score(const Table& t, int seat) {
    switch (t.outcome) {
        case Outcome::PlayerWins:
            return seat == 0 ? 2 : 0;
        case Outcome::EnemyWins:
            return seat == 1 ? 2 : 0;
        default:
            return 1;
    }
}

}  // namespace

bool Observation::operator==(const Observation& o) const {
    if (seat != o.seat || stockCount != o.stockCount || otherHandCount != o.otherHandCount ||
        !Same(outOfPlay, o.outOfPlay) || !Same(table.stock, o.table.stock) ||
        table.stockTopUp != o.table.stockTopUp || table.centre != o.table.centre ||
        table.handMax != o.table.handMax || table.toMove != o.table.toMove) {
        return false;
    }
    for (int s = 0; s < 2; ++s) {
        const SideCards& a = table.side[s];
        const SideCards& b = o.table.side[s];
        if (!Same(a.hand, b.hand) || a.kind != b.kind) return false;
        for (int m = 0; m < 3; ++m) {
            if (!Same(a.melds[m], b.melds[m])) return false;
        }
    }
    return true;
}

uint64_t Rng::Next() {
    // splitmix64
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Table Deal(const Observation& seen, Rng& rng) {
    Table t = seen.table;
    std::array<bool, 41> known{};
    for (const SideCards& sc : t.side) {
        Mark(sc.hand, known);
        for (const Cards& m : sc.melds) Mark(m, known);
    }
    Mark(t.stock, known);
    Mark(seen.outOfPlay, known);
    if (t.centre) known[t.centre] = true;

    std::array<CardId, 40> unseen{};
    int n = 0;
    for (int id = 1; id <= 40; ++id) {
        if (!known[id]) unseen[n++] = CardId(id);
    }
    for (int i = n - 1; i > 0; --i) std::swap(unseen[i], unseen[rng.Below(i + 1)]);

    int next = 0;
    Cards& other = t.side[1 - seen.seat].hand;
    while (other.n < seen.otherHandCount && next < n) other.Add(unseen[next++]);
    // The stock below a turned-up card; its top stays on top.
    const CardId top = t.stockTopUp && !t.stock.Empty() ? t.stock.Back() : 0;
    t.stock.n = 0;
    while (next < n) t.stock.Add(unseen[next++]);
    if (top) t.stock.Add(top);
    return t;
}

std::vector<Move> Choices(const Observation& seen, Decision decision) {
    switch (decision) {
        case Decision::Swap:
            return SwapMoves(seen.table, seen.seat);
        case Decision::Offered:
            return OfferedMoves(seen.table);
        case Decision::Pay:
            return PayMoves(seen.table);
    }
    return {};
}

Move Decide(const Observation& seen, Decision decision, uint64_t seed, const Budget& budget) {
    const std::vector<Move> choices = Choices(seen, decision);
    if (choices.empty()) return {};
    if (choices.size() == 1) return choices.front();

    const int count = int(choices.size());
    const int deals = std::clamp(budget.playouts / count, budget.fewestDeals, budget.mostDeals);
    std::vector<int> score(choices.size(), 0);
    Rng rng(seed);
    for (int d = 0; d < deals; ++d) {
        const Table dealt = Deal(seen, rng);
        const int first = rng.Below(2);
        // Every choice meets the same deals, so their differences are the choices' own.
        for (int c = 0; c < count; ++c) {
            Table t = dealt;
            if (decision == Decision::Swap) {
                ApplySwap(t, seen.seat, choices[c].card, first);
            } else {
                Apply(t, choices[c]);
            }
            PlayOut(t, budget.longestPlayout);
            score[c] += Score(t, seen.seat);
        }
    }
    int best = 0;
    for (int c = 1; c < count; ++c) {
        if (score[c] > score[best]) best = c;
    }
    return choices[best];
}

}  // namespace expert
