/*
 * Picks a move by sampling what the seat cannot see and adding up results. Decide lists the
 * choices, draws deals from one Rng, copies each deal for every choice, applies the choice, plays
 * the copy out and sums Score. When the other side has recorded acts, its hand comes from
 * LikelyHands and the stock from DealWith; otherwise Deal draws both. The order of Rng draws is
 * part of the result: adding, dropping or moving one changes the answer for a given seed.
 */
#include "ai/expert_search.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace expert {

namespace {

// Order counts: the same cards in another arrival order compare unequal. Slots past n are ignored,
// because Remove and PopBack leave old ids behind there.
bool Same(const Cards& a, const Cards& b) {
    return a.n == b.n && std::equal(a.id.begin(), a.id.begin() + a.n, b.id.begin());
}

// Indexed directly by card id, hence 41 slots: 1 to 40 for the cards, 0 for no card.
void Mark(const Cards& cards, std::array<bool, 41>& seen) {
    for (int i = 0; i < cards.n; ++i) seen[cards[i]] = true;
}

// Counted in half wins so the sums stay integers. A game cut off by the turn limit still has
// outcome None and falls into the default, worth 1 like a tie.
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

bool Plausible(const Cards& hand, const Cards& declined) {
    for (int i = 0; i < declined.n; ++i) {
        if (HasPartners(hand, declined[i])) return false;
    }
    return true;
}

// Draws before a deal is taken as it is, implausible or not.
constexpr int kRedraws = 60;

// How many of the other side's recorded acts the hand (as it is now) contradicts.
int Contradictions(const Observation& seen, const Cards& now) {
    // A card given away can count up to three times, once per test below, and a card left on offer
    // once. Each test stops at its first hit, so five offending cards weigh no more than one.
    int wrong = 0;
    for (const Observation::Act& act : seen.otherActs) {
        // The hand then: what it holds now, less what came in since, plus what went out.
        Cards then = now;
        for (size_t i = size_t(act.changesBefore); i < seen.otherChanges.size(); ++i) {
            const Observation::HandChange& c = seen.otherChanges[i];
            if (c.arrived) {
                then.Remove(c.card);
            } else if (!then.Has(c.card)) {
                then.Add(c.card);
            }
        }
        Cards set = then;
        // Spare meld cards help to score and to form partners, but the loops below look only at
        // `then` for cards that could have been given away or laid.
        for (int i = 0; i < act.spares.n; ++i) set.Add(act.spares[i]);
        if (act.gaveAway) {
            // Points adds the melds' spares itself; they are already in `set`, so the melds of
            // `one` stay empty.
            SideCards one;
            one.hand = set;
            const float given = Points(one, act.card);
            for (int i = 0; i < then.n; ++i) {
                // Only a strictly lower score contradicts. If the card given scored 3, another at
                // 2 counts against the hand, while another at 3 is a tie that hand order may have
                // settled.
                if (Points(one, then[i]) < given) {
                    ++wrong;
                    break;
                }
            }
            if (act.addedAll) {
                for (int i = 0; i < then.n; ++i) {
                    for (int m = 0; m < 3; ++m) {
                        // Accepts says yes to any card on an empty meld, so without the size test
                        // a free meld place would make almost every hand a contradiction.
                        if (act.melds.melds[m].n > 2 && act.melds.Accepts(m, then[i])) {
                            ++wrong;
                            // Ends the outer loop too; the break alone would leave only the loop
                            // over melds.
                            i = then.n;
                            break;
                        }
                    }
                }
            }
            if (act.laidAll) {
                for (int i = 0; i < then.n; ++i) {
                    Cards others = set;
                    others.Remove(then[i]);
                    if (HasPartners(others, then[i])) {
                        ++wrong;
                        break;
                    }
                }
            }
        } else if (HasPartners(set, act.card)) {
            ++wrong;
        }
    }
    return wrong;
}

}  // namespace

// The two logs are compared by length only, not by content. The play-out fields of the table
// (outcome, carefulSide, stopBeforePay) are not compared.
bool Observation::operator==(const Observation& o) const {
    if (seat != o.seat || stockCount != o.stockCount || otherHandCount != o.otherHandCount ||
        !Same(outOfPlay, o.outOfPlay) || !Same(otherDeclined, o.otherDeclined) ||
        otherChanges.size() != o.otherChanges.size() || otherActs.size() != o.otherActs.size() ||
        !Same(table.stock, o.table.stock) || table.stockTopUp != o.table.stockTopUp ||
        table.centre != o.table.centre || table.handMax != o.table.handMax ||
        table.toMove != o.table.toMove) {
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

// The state moves by an odd constant, so it passes through all 2^64 values before repeating; the
// mixing works on the copy z and never feeds back into the state.
uint64_t Rng::Next() {
    // splitmix64
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

namespace {

struct Unseen {
    std::array<CardId, 40> id{};
    int n = 0;
};

// Ids come out in ascending order, which gives the shuffles a fixed starting point for a given
// seed. Known cards of the other hand count as seen, so callers must put them back into the hand
// themselves.
Unseen UnseenCards(const Observation& seen) {
    std::array<bool, 41> known{};
    for (const SideCards& sc : seen.table.side) {
        Mark(sc.hand, known);
        for (const Cards& m : sc.melds) Mark(m, known);
    }
    Mark(seen.table.stock, known);
    Mark(seen.outOfPlay, known);
    if (seen.table.centre) known[seen.table.centre] = true;
    Unseen u;
    for (int id = 1; id <= 40; ++id) {
        if (!known[id]) u.id[u.n++] = CardId(id);
    }
    return u;
}

// The other hands, drawn from the unseen cards, that the other side's acts contradict least.
std::vector<Cards> LikelyHands(const Observation& seen, Rng& rng, int draws) {
    const Cards given = seen.table.side[1 - seen.seat].hand;
    std::vector<Cards> best;
    int fewest = 1 << 30;
    Unseen pool = UnseenCards(seen);
    for (int d = 0; d < draws; ++d) {
        // Fisher-Yates shuffle; each draw carries on from the order the last one left.
        for (int i = pool.n - 1; i > 0; --i) std::swap(pool.id[i], pool.id[rng.Below(i + 1)]);
        // The cards it was dealt come first in its hand, the ones seen arriving after them
        // (on a tie the easy computer gives away the first of its least useful cards).
        Cards hand;
        // With 9 cards in the other hand and 2 of them known, 7 are drawn here; fewer if the pool
        // runs out.
        for (int next = 0; hand.n + given.n < seen.otherHandCount && next < pool.n;) {
            hand.Add(pool.id[next++]);
        }
        for (int i = 0; i < given.n; ++i) hand.Add(given[i]);
        const int wrong = Contradictions(seen, hand);
        // A better fit discards all hands kept so far: counts of 2, 1, 3, 1 leave the second and
        // fourth. Repeats stay in the list, so a hand drawn twice is twice as likely to be picked
        // later.
        if (wrong < fewest) {
            fewest = wrong;
            best.clear();
        }
        if (wrong == fewest) best.push_back(hand);
    }
    return best;
}

// One deal with the other hand given: the rest of the unseen cards make the stock.
Table DealWith(const Observation& seen, const Cards& hand, Rng& rng) {
    Table t = seen.table;
    t.side[1 - seen.seat].hand = hand;
    const Unseen u = UnseenCards(seen);
    Unseen rest;
    for (int i = 0; i < u.n; ++i) {
        if (!hand.Has(u.id[i])) rest.id[rest.n++] = u.id[i];
    }
    for (int i = rest.n - 1; i > 0; --i) std::swap(rest.id[i], rest.id[rng.Below(i + 1)]);
    // Must be read before n is reset. UnseenCards left this card out of the rest, so adding it
    // last neither duplicates nor buries it.
    const CardId top = t.stockTopUp && !t.stock.Empty() ? t.stock.Back() : 0;
    t.stock.n = 0;
    for (int i = 0; i < rest.n; ++i) t.stock.Add(rest.id[i]);
    if (top) t.stock.Add(top);
    return t;
}

}  // namespace

// Uses only the declined cards to judge a hand, not the recorded acts. When every redraw fails,
// the last one stands, so a table always comes back.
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
    Cards& other = t.side[1 - seen.seat].hand;
    const Cards given = other;
    int next = 0;
    for (int draw = 0; draw < kRedraws; ++draw) {
        for (int i = n - 1; i > 0; --i) std::swap(unseen[i], unseen[rng.Below(i + 1)]);
        other = given;
        // Marks where the hand's share of the shuffle ends; the cards from here on become the
        // stock, with no second shuffle.
        next = 0;
        while (other.n < seen.otherHandCount && next < n) other.Add(unseen[next++]);
        if (Plausible(other, seen.otherDeclined)) break;
    }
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
        case Decision::Arrange:
            return ArrangeMoves(seen.table);
    }
    return {};
}

namespace {

// A take of the card on offer: the card given away after it is chosen by a search of its own.
bool TakesOffered(Decision decision, const Move& m) {
    return decision == Decision::Offered &&
           (m.kind == Move::Kind::NewMeld || m.kind == Move::Kind::JoinMeld);
}

}  // namespace

Move Decide(const Observation& seen, Decision decision, uint64_t seed, const Budget& budget) {
    const std::vector<Move> choices = Choices(seen, decision);
    // The default Move is a Pay with card 0, which is no card.
    if (choices.empty()) return {};
    if (choices.size() == 1) return choices.front();

    const int count = int(choices.size());
    // With the default budget, 5 choices would get 1200 deals and are cut to 600, 20 choices get
    // 300, and 1000 choices are raised from 6 to 8.
    const int deals = std::clamp(budget.playouts / count, budget.fewestDeals, budget.mostDeals);
    std::vector<int> score(choices.size(), 0);
    // A take is weighed at its best give-away: each give-away's score over the same deals (the
    // give-aways after a take are the same on every deal: they follow from the seat's cards).
    std::vector<std::vector<int>> payScore(choices.size());
    Rng rng(seed);
    // An empty list, from no acts or no hands drawn, sends every deal below through Deal.
    const std::vector<Cards> hands =
        seen.otherActs.empty() ? std::vector<Cards>{} : LikelyHands(seen, rng, budget.handsWeighed);
    for (int d = 0; d < deals; ++d) {
        Table dealt = hands.empty() ? Deal(seen, rng)
                                    : DealWith(seen, hands[rng.Below(int(hands.size()))], rng);
        dealt.carefulSide = seen.seat;
        // Drawn on every deal although only the swap uses it, so it is part of the random sequence
        // for the other decisions too.
        const int first = rng.Below(2);
        // Every choice meets the same deals, so their differences are the choices' own.
        for (int c = 0; c < count; ++c) {
            Table t = dealt;
            if (decision == Decision::Swap) {
                ApplySwap(t, seen.seat, choices[c].card, first);
            } else if (TakesOffered(decision, choices[c])) {
                // Halts Apply with the take done and the give-away still open. It must be cleared
                // before the copies `u` are made, or they would carry it into their play-outs.
                t.stopBeforePay = true;
                Apply(t, choices[c]);
                t.stopBeforePay = false;
                // Empty when the take ended the game or passed the turn; the deal is then played
                // out below and counted in score[c].
                const std::vector<Move> pays = t.outcome == Outcome::None && t.toMove == seen.seat
                                                   ? PayMoves(t)
                                                   : std::vector<Move>{};
                if (!pays.empty()) {
                    // Fills with zeros on the first deal only; later calls keep the running sums.
                    payScore[c].resize(pays.size(), 0);
                    for (size_t k = 0; k < pays.size(); ++k) {
                        Table u = t;
                        Apply(u, pays[k]);
                        PlayOut(u, budget.longestPlayout);
                        payScore[c][k] += Score(u, seen.seat);
                    }
                    continue;
                }
            } else {
                Apply(t, choices[c]);
            }
            PlayOut(t, budget.longestPlayout);
            score[c] += Score(t, seen.seat);
        }
    }
    int best = 0;
    for (int c = 0; c < count; ++c) {
        // Takes the best sum over all deals, not the best give-away on each deal, which would
        // credit the seat with knowing hidden cards. Sums of 310, 450 and 402 add 450.
        if (!payScore[c].empty())
            score[c] += *std::max_element(payScore[c].begin(), payScore[c].end());
        // Strictly greater, so the earliest choice wins a tie: 700, 710, 710 picks the second, and
        // the easy computer's own stays unless beaten.
        if (score[c] > score[best]) best = c;
    }
    return choices[best];
}

}  // namespace expert
