/*
 * Plays the game on a plain Table value, with no animation or waiting, so that many continuations
 * can be tried. One half is a fixed greedy player that takes an offered card or passes it on, lays
 * what it can and gives a card away; PlayTurn and PlayOut run it for whole turns. The other half
 * lists the moves open at a decision, and Apply carries out one of them and mostly leaves the rest
 * of the turn to the greedy player. Apply does not check a move again, so it must come from a list
 * made for the same table. Cards are ids 1 to 40, ten to a suit, and 0 stands for no card.
 */
#include "ai/expert_moves.h"

#include <algorithm>

namespace expert {

namespace {

bool InHandOrSpares(const Cards& candidates, int card) {
    return card >= 1 && card <= 40 && candidates.Has(card);
}

// Cards the side may combine with `x`: its hand (but x) and its spare meld cards.
Cards Candidates(const SideCards& sc, int x) {
    // When x is the card on offer it is not in the hand, and nothing is left out. FindPartners
    // looks cards up by id, so the order here does not affect its choice.
    Cards out;
    for (int i = 0; i < sc.hand.n; ++i) {
        if (sc.hand[i] != x) out.Add(sc.hand[i]);
    }
    sc.Spares(out);
    return out;
}

// The easy computer's partner search: a run upward, around, downward, then equal ranks (in
// the deck's order, highest id first). Returns the number of partners, 0 for none.
int FindPartners(const Cards& c, int x, std::array<int8_t, 3>& out) {
    const int r = RankOf(x);
    const int runs[3][2] = {{x + 1, x + 2}, {x - 1, x + 1}, {x - 1, x - 2}};
    // Ids run on from one suit into the next, so the rank has to keep a run inside its suit: id 9
    // is followed by 10 and then 11, which is rank 1 of the next suit. With rank 9 the upward run
    // is therefore ruled out.
    const bool fits[3] = {r <= 8, r >= 2 && r <= 9, r >= 3};
    for (int k = 0; k < 3; ++k) {
        if (fits[k] && InHandOrSpares(c, runs[k][0]) && InHandOrSpares(c, runs[k][1])) {
            out = {int8_t(runs[k][0]), int8_t(runs[k][1]), 0};
            return 2;
        }
    }
    // For id 15 this looks at 35, 25 and 5 in that order. Skipping x leaves three at most, which
    // is what out can hold. With a single match out is written but 0 is returned, so callers must
    // go by the count.
    int n = 0;
    for (int s = 3; s >= 0; --s) {
        const int other = 10 * s + r;
        if (other != x && c.Has(other)) out[n++] = int8_t(other);
    }
    return n >= 2 ? n : 0;
}

// Takes a card of the side out of its hand or a meld.
void TakeOwn(SideCards& sc, int card) {
    // The hand is tried first, then the melds, as a partner may be a spare card of another meld. A
    // card found in neither place changes nothing.
    if (sc.hand.Remove(card)) return;
    for (Cards& m : sc.melds) {
        if (m.Remove(card)) return;
    }
}

// The caller must already have taken the first card off its place; only the partners are removed
// here. Skipping that would leave the first card on the table twice.
void OpenMeld(SideCards& sc, int meld, int first, const int8_t* partners, int count) {
    sc.AddToMeld(meld, first);
    for (int i = 0; i < count; ++i) {
        TakeOwn(sc, partners[i]);
        sc.AddToMeld(meld, partners[i]);
    }
}

void KeepAdding(Table& t, int s) {
    SideCards& sc = t.side[s];
    // Starts again from the front of the hand after each card, since removing one changes the hand
    // under the loop and the grown meld may now accept a card it refused before.
    for (bool added = true; added;) {
        added = false;
        for (int i = 0; i < sc.hand.n && !added; ++i) {
            const int card = sc.hand[i];
            for (int m = 0; m < 3; ++m) {
                if (sc.melds[m].n > 2 && sc.Accepts(m, card)) {
                    sc.hand.Remove(card);
                    sc.AddToMeld(m, card);
                    added = true;
                    break;
                }
            }
        }
    }
}

void ComboMelds(Table& t, int s) {
    SideCards& sc = t.side[s];
    for (bool laid = true; laid;) {
        laid = false;
        // Looked up anew in each round, because the meld just laid has filled the previous place.
        // A negative result means no place is left and ends the search.
        const int empty = sc.EmptyMeld();
        if (empty < 0) return;
        for (int i = 0; i < sc.hand.n; ++i) {
            const int x = sc.hand[i];
            std::array<int8_t, 3> partners{};
            const int n = FindPartners(Candidates(sc, x), x, partners);
            if (n == 0) continue;
            sc.hand.Remove(x);
            OpenMeld(sc, empty, x, partners.data(), n);
            laid = true;
            break;
        }
    }
}

// A remaining hand of three or four that is one meld is laid whole.
bool Hand4or3(Table& t, int s) {
    SideCards& sc = t.side[s];
    const int empty = sc.EmptyMeld();
    if ((sc.hand.n != 3 && sc.hand.n != 4) || empty < 0) return false;
    std::array<CardId, 40> h = sc.hand.id;
    // Only the first hand.n entries hold cards, so only they are sorted. For ids 14, 15, 16 the
    // ranks are 4, 5, 6, equal to the first rank plus i, and the hand is a run.
    std::sort(h.begin(), h.begin() + sc.hand.n);
    bool sameRank = true, run = true;
    for (int i = 0; i < sc.hand.n; ++i) {
        sameRank = sameRank && RankOf(h[i]) == RankOf(h[0]);
        run = run && SuitOf(h[i]) == SuitOf(h[0]) && RankOf(h[i]) == RankOf(h[0]) + i;
    }
    if (!sameRank && !run) return false;
    for (int i = 0; i < sc.hand.n; ++i) sc.AddToMeld(empty, h[i]);
    sc.hand.n = 0;
    return true;
}

// Gives `card` of the side to move away: onto the other side's meld, or to the centre.
void GiveAway(Table& t, int s, int card, int meld, bool fromHand) {
    // With fromHand false the caller has already taken the card off the stock or the centre. A
    // negative meld means the centre, where the new card replaces the old one as the card on
    // offer. The turn passes on either way.
    if (fromHand) t.side[s].hand.Remove(card);
    if (meld >= 0) {
        t.side[1 - s].AddToMeld(meld, card);
    } else {
        t.centre = CardId(card);
    }
    t.toMove = int8_t(1 - s);
    t.CheckEnd();
}

// The easy computer forces onto the first of the other side's complete melds that takes the
// card, when the other side still holds cards.
int GreedyForceMeld(const Table& t, int s, int card, bool fromHand) {
    // The result goes straight to GiveAway, where -1 sends the card to the centre.
    if (t.side[1 - s].hand.Empty()) return -1;
    for (int m = 0; m < 3; ++m) {
        if (t.side[1 - s].melds[m].n > 2 && t.MayForce(s, m, card, fromHand)) return m;
    }
    return -1;
}

// Would the other side take `card` from the centre?
bool Feeds(const Table& t, int s, int card) {
    // Looks into the other side's hand as this table holds it, so the answer is only as good as
    // that hand. Without an empty meld the other side can still join the card to a complete one,
    // which is why that is tested first.
    const SideCards& other = t.side[1 - s];
    for (int m = 0; m < 3; ++m) {
        if (other.melds[m].n > 2 && other.Accepts(m, card)) return true;
    }
    if (other.EmptyMeld() < 0) return false;
    Cards c = other.hand;
    other.Spares(c);
    return HasPartners(c, card);
}

// The least useful card that does not feed the other side, or the least useful.
int CarefulCard(const Table& t, int s) {
    const SideCards& sc = t.side[s];
    int best = 0;
    float lowest = 1000;
    for (int i = 0; i < sc.hand.n; ++i) {
        const int card = sc.hand[i];
        // The 100 on top puts a card that feeds the other side behind one that does not: 2 points
        // become 102 and lose to a plain 10. If all cards feed, the extra cancels out and the
        // lowest points decide. An empty hand gives 0.
        const float p = Points(sc, card) + (Feeds(t, s, card) ? 100 : 0);
        if (p < lowest) {
            lowest = p;
            best = card;
        }
    }
    return best;
}

void GreedyPay(Table& t, int s) {
    // Laying melds may have emptied the hand, so the end is tested before a card is asked for.
    t.CheckEnd();
    if (t.outcome != Outcome::None) return;
    // Works once: the flag is cleared and the turn stays with this side, its card not yet given
    // away, so that the caller can choose the payment itself.
    if (t.stopBeforePay) {
        t.stopBeforePay = false;
        return;
    }
    const int card = s == t.carefulSide ? CarefulCard(t, s) : WorstCard(t.side[s]);
    // With no card to give and no outcome, the turn just passes.
    if (card == 0) {
        t.toMove = int8_t(1 - s);
        return;
    }
    GiveAway(t, s, card, GreedyForceMeld(t, s, card, true), true);
}

// After a card was taken (or forced onto the side): add, split, lay melds, pay.
void FinishTurn(Table& t, int s, bool addFirst) {
    // Only a new meld, or a turn with nothing to take, adds hand cards first; after a joined card
    // this step is left out, as in the real machine's way from JoinToMeld to SplitMelds.
    if (addFirst) KeepAdding(t, s);
    t.SplitMelds(s);
    ComboMelds(t, s);
    Hand4or3(t, s);
    GreedyPay(t, s);
}

// A turned-up stock card comes before the centre card. The result is 0 when the centre is empty
// and no stock card is up.
int OfferedCard(const Table& t) {
    return t.stockTopUp ? t.stock.Back() : t.centre;
}

// Takes the card on offer off its place.
void TakeOffered(Table& t) {
    if (t.stockTopUp) {
        t.stock.PopBack();
        t.stockTopUp = false;
    } else {
        t.centre = 0;
    }
}

void LeaveStockCard(Table& t, int s, int meld) {
    // Read before the card is taken: afterwards stockTopUp is off and OfferedCard would answer
    // with the centre card.
    const int x = OfferedCard(t);
    TakeOffered(t);
    GiveAway(t, s, x, meld, false);
}

void TurnUpOrTrash(Table& t) {
    if (!t.TurnUp()) {
        // Nothing left to turn up: the centre card goes to the trash and the game is drawn.
        t.centre = 0;
        // The end test goes first, so a draw is set only where it has found no other outcome.
        t.CheckEnd();
        if (t.outcome == Outcome::None) t.outcome = Outcome::Tie;
    }
}

void GreedyOffered(Table& t, int s) {
    const int x = OfferedCard(t);
    SideCards& sc = t.side[s];
    // At its limit the side may not take the card, neither for a new meld nor for one it has, and
    // can only pass it on.
    if (!t.AtLimit(s)) {
        std::array<int8_t, 3> partners{};
        const int empty = sc.EmptyMeld();
        const int n = empty >= 0 ? FindPartners(Candidates(sc, x), x, partners) : 0;
        if (n > 0) {
            TakeOffered(t);
            OpenMeld(sc, empty, x, partners.data(), n);
            return FinishTurn(t, s, true);
        }
        for (int m = 0; m < 3; ++m) {
            if (sc.melds[m].n > 2 && sc.Accepts(m, x)) {
                TakeOffered(t);
                sc.AddToMeld(m, x);
                return FinishTurn(t, s, false);
            }
        }
    }
    // A turned-up stock card ends the turn here, on a meld of the other side or in the centre; no
    // second one is turned up.
    if (t.stockTopUp) return LeaveStockCard(t, s, GreedyForceMeld(t, s, x, false));
    // Unlike GreedyForceMeld, this does not ask whether the other side still holds cards.
    for (int m = 0; m < 3; ++m) {
        if (t.side[1 - s].melds[m].n > 2 && t.MayForce(s, m, x, false)) {
            t.centre = 0;
            return GiveAway(t, s, x, m, false);
        }
    }
    TurnUpOrTrash(t);
    // Goes one level deep, provided TurnUp has set stockTopUp: the second call then ends at
    // LeaveStockCard at the latest.
    if (t.outcome == Outcome::None) GreedyOffered(t, s);
}

}  // namespace

bool Move::operator==(const Move& o) const {
    // Partners are compared place by place, so the same cards in another order make a different
    // move. MeldCards is the comparison that ignores order.
    return kind == o.kind && card == o.card && meld == o.meld && partnerCount == o.partnerCount &&
           partners == o.partners;
}

void PlayTurn(Table& t) {
    const int s = t.toMove;
    if (t.OnOffer()) {
        GreedyOffered(t, s);
    } else {
        // Forced onto: nothing to take.
        t.SplitMelds(s);
        FinishTurn(t, s, true);
    }
}

// The turn limit stops games that would go on without a result; they count as a tie.
void PlayOut(Table& t, int maxTurns) {
    for (int turn = 0; turn < maxTurns && t.outcome == Outcome::None; ++turn) PlayTurn(t);
    if (t.outcome == Outcome::None) t.outcome = Outcome::Tie;
}

namespace {

// A new meld's cards, in id order (the places left over are 0, first).
std::array<int, 4> MeldCards(const Move& m) {
    // Card 14 with partners 15 and 16, and card 15 with 14 and 16, both give 0, 14, 15, 16, so the
    // two moves are seen as one meld.
    std::array<int, 4> cards{m.card, 0, 0, 0};
    for (int k = 0; k < m.partnerCount; ++k) cards[k + 1] = m.partners[k];
    std::sort(cards.begin(), cards.end());
    return cards;
}

// Every set of partners among `c` that lays a meld with `x`, the easy computer's first.
void AddMeldMoves(std::vector<Move>& out, Move::Kind kind, const Cards& c, int x) {
    auto add = [&out, kind, x](std::initializer_list<int> partners) {
        Move m{.kind = kind, .card = int8_t(x)};
        for (int p : partners) m.partners[m.partnerCount++] = int8_t(p);
        if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    };
    // The greedy choice is added first to lead the list; when the searches below find it again,
    // add drops it.
    std::array<int8_t, 3> greedy{};
    const int greedyCount = FindPartners(c, x, greedy);
    if (greedyCount == 2) add({greedy[0], greedy[1]});
    if (greedyCount == 3) add({greedy[0], greedy[1], greedy[2]});
    const int r = RankOf(x);
    if (r <= 8 && c.Has(x + 1) && c.Has(x + 2)) add({x + 1, x + 2});
    if (r >= 2 && r <= 9 && c.Has(x - 1) && c.Has(x + 1)) add({x - 1, x + 1});
    if (r >= 3 && c.Has(x - 1) && c.Has(x - 2)) add({x - 1, x - 2});
    std::vector<int> same;
    for (int s4 = 3; s4 >= 0; --s4) {
        const int other = 10 * s4 + r;
        if (other != x && c.Has(other)) same.push_back(other);
    }
    // With three equal ranks besides x, the three pairs are listed as well as the full set, so a
    // move may hold one card back.
    for (size_t i = 0; i < same.size(); ++i) {
        for (size_t j = i + 1; j < same.size(); ++j) add({same[i], same[j]});
    }
    if (same.size() == 3) add({same[0], same[1], same[2]});
}

}  // namespace

std::vector<Move> ArrangeMoves(const Table& t) {
    std::vector<Move> out;
    const int s = t.toMove;
    const SideCards& sc = t.side[s];
    // The easy computer's: the first hand card with partners, else nothing more.
    if (sc.EmptyMeld() >= 0) {
        // Stops at the first card with partners, the same one ComboMelds would lay next.
        for (int i = 0; i < sc.hand.n && out.empty(); ++i) {
            const int x = sc.hand[i];
            std::array<int8_t, 3> partners{};
            const int n = FindPartners(Candidates(sc, x), x, partners);
            if (n == 0) continue;
            Move m{.kind = Move::Kind::HandMeld, .card = int8_t(x), .partnerCount = int8_t(n)};
            m.partners = partners;
            out.push_back(m);
        }
    }
    if (out.empty()) out.push_back({.kind = Move::Kind::KeepHand});
    if (sc.EmptyMeld() >= 0) {
        // A meld is found from each of its cards: keep the first of each set of cards.
        for (int i = 0; i < sc.hand.n; ++i) {
            const int x = sc.hand[i];
            std::vector<Move> mine;
            AddMeldMoves(mine, Move::Kind::HandMeld, Candidates(sc, x), x);
            for (const Move& m : mine) {
                // Earlier entries win, so the greedy move keeps its place at the front.
                const bool found = std::any_of(out.begin(), out.end(), [&m](const Move& o) {
                    return o.kind == Move::Kind::HandMeld && MeldCards(o) == MeldCards(m);
                });
                if (!found) out.push_back(m);
            }
        }
    }
    for (int i = 0; i < sc.hand.n; ++i) {
        for (int m = 0; m < 3; ++m) {
            if (sc.melds[m].n > 2 && sc.Accepts(m, sc.hand[i])) {
                out.push_back(
                    {.kind = Move::Kind::AddFromHand, .card = sc.hand[i], .meld = int8_t(m)});
            }
        }
    }
    // Keeping the hand is listed once: at the front when the greedy player has no meld to lay,
    // otherwise last.
    if (out.front().kind != Move::Kind::KeepHand) out.push_back({.kind = Move::Kind::KeepHand});
    return out;
}

std::vector<Move> OfferedMoves(const Table& t) {
    std::vector<Move> out;
    const int s = t.toMove;
    const int x = OfferedCard(t);
    const SideCards& sc = t.side[s];
    if (x == 0) return out;
    if (!t.AtLimit(s)) {
        if (sc.EmptyMeld() >= 0) AddMeldMoves(out, Move::Kind::NewMeld, Candidates(sc, x), x);
        for (int m = 0; m < 3; ++m) {
            if (sc.melds[m].n > 2 && sc.Accepts(m, x)) {
                out.push_back({.kind = Move::Kind::JoinMeld, .card = int8_t(x), .meld = int8_t(m)});
            }
        }
    }
    for (int m = 0; m < 3; ++m) {
        // For a stock card the kind is OfferedToCentre even though a meld is named; in Apply the
        // meld index decides where the card goes.
        if (t.side[1 - s].melds[m].n > 2 && t.MayForce(s, m, x, false)) {
            out.push_back(
                {.kind = t.stockTopUp ? Move::Kind::OfferedToCentre : Move::Kind::ForceOffered,
                 .card = int8_t(x),
                 .meld = int8_t(m)});
        }
    }
    // This way out needs no meld or partner, so the list has at least one move whenever a card is
    // on offer.
    out.push_back({.kind = t.stockTopUp ? Move::Kind::OfferedToCentre : Move::Kind::TurnUpStock,
                   .card = int8_t(x)});
    return out;
}

std::vector<Move> PayMoves(const Table& t) {
    std::vector<Move> out;
    const int s = t.toMove;
    const SideCards& sc = t.side[s];
    const int worst = WorstCard(sc);
    std::vector<int> order;
    if (worst) order.push_back(worst);
    for (int i = 0; i < sc.hand.n; ++i) {
        if (sc.hand[i] != worst) order.push_back(sc.hand[i]);
    }
    for (int card : order) {
        // For the worst card the greedy player's meld, if there is one, goes before the centre;
        // the test against greedy below keeps it from being listed twice. Other cards start with
        // the centre.
        const int greedy = card == worst ? GreedyForceMeld(t, s, card, true) : -1;
        if (greedy >= 0) {
            out.push_back({.kind = Move::Kind::Pay, .card = int8_t(card), .meld = int8_t(greedy)});
        }
        out.push_back({.kind = Move::Kind::Pay, .card = int8_t(card)});
        for (int m = 0; m < 3; ++m) {
            if (m != greedy && t.side[1 - s].melds[m].n > 2 && t.MayForce(s, m, card, true)) {
                out.push_back({.kind = Move::Kind::Pay, .card = int8_t(card), .meld = int8_t(m)});
            }
        }
    }
    return out;
}

std::vector<Move> SwapMoves(const Table& t, int s) {
    std::vector<Move> out;
    const SideCards& sc = t.side[s];
    // The least useful card leads and the rest follow in hand order; an empty hand gives no moves.
    const int worst = WorstCard(sc);
    if (worst) out.push_back({.kind = Move::Kind::Swap, .card = int8_t(worst)});
    for (int i = 0; i < sc.hand.n; ++i) {
        if (sc.hand[i] != worst) out.push_back({.kind = Move::Kind::Swap, .card = sc.hand[i]});
    }
    return out;
}

void Apply(Table& t, const Move& m) {
    const int s = t.toMove;
    SideCards& sc = t.side[s];
    switch (m.kind) {
        case Move::Kind::NewMeld: {
            // A meld must be free, as OfferedMoves made sure when it listed the move; the index is
            // used unchecked.
            const int empty = sc.EmptyMeld();
            TakeOffered(t);
            OpenMeld(sc, empty, m.card, m.partners.data(), m.partnerCount);
            return FinishTurn(t, s, true);
        }
        case Move::Kind::JoinMeld:
            TakeOffered(t);
            sc.AddToMeld(m.meld, m.card);
            return FinishTurn(t, s, false);
        case Move::Kind::ForceOffered:
            t.centre = 0;
            return GiveAway(t, s, m.card, m.meld, false);
        case Move::Kind::TurnUpStock:
            TurnUpOrTrash(t);
            // The greedy player also decides about the card just turned up, so this move covers
            // the whole turn.
            if (t.outcome == Outcome::None) GreedyOffered(t, s);
            return;
        case Move::Kind::OfferedToCentre:
            return LeaveStockCard(t, s, m.meld);
        case Move::Kind::Pay:
            return GiveAway(t, s, m.card, m.meld, true);
        case Move::Kind::Swap:
            // A swap needs the other side's card and who begins, which a Move does not carry;
            // ApplySwap does it.
            return;
        case Move::Kind::HandMeld:
            sc.hand.Remove(m.card);
            OpenMeld(sc, sc.EmptyMeld(), m.card, m.partners.data(), m.partnerCount);
            return FinishTurn(t, s, false);
        case Move::Kind::AddFromHand:
            sc.hand.Remove(m.card);
            sc.AddToMeld(m.meld, m.card);
            return FinishTurn(t, s, false);
        case Move::Kind::KeepHand:
            // FinishTurn is passed over, since its ComboMelds would lay the very melds this move
            // declines. A remaining hand that is one whole meld is still laid.
            Hand4or3(t, s);
            return GreedyPay(t, s);
    }
}

void ApplySwap(Table& t, int s, int card, int first) {
    // Chosen before the swapped card arrives, so the other side cannot hand that same card
    // straight back.
    const int given = WorstCard(t.side[1 - s]);
    t.side[s].hand.Remove(card);
    if (given) t.side[1 - s].hand.Remove(given);
    t.side[1 - s].hand.Add(card);
    if (given) t.side[s].hand.Add(given);
    // After the swap the top stock card, if there is one, lies face up and is the first card on
    // offer.
    t.stockTopUp = !t.stock.Empty();
    t.toMove = int8_t(first);
}

}  // namespace expert
