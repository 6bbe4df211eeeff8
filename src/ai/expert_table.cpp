/*
 * Carries out the meld rules, limits, end-of-game test and card scoring that the play-outs run on.
 * Cards keeps one place in order, SideCards judges melds from it, and Table adds what depends on
 * both sides or on the offer. Accepts, MayForce and MayDiscard only answer; AddToMeld changes the
 * meld without asking, so its caller must check first. The arithmetic on ids relies on each suit
 * being ten consecutive ids, with care needed where one suit ends and the next begins.
 */
#include "ai/expert_table.h"

#include <algorithm>

namespace expert {

bool Cards::Has(int card) const {
    for (int i = 0; i < n; ++i) {
        if (id[i] == card) return true;
    }
    return false;
}

bool Cards::Remove(int card) {
    for (int i = 0; i < n; ++i) {
        if (id[i] != card) continue;
        for (int j = i + 1; j < n; ++j) id[j - 1] = id[j];
        --n;
        return true;
    }
    return false;
}

// Gives 99 for no cards, above every id; Highest gives 0, below every id.
int Cards::Lowest() const {
    int low = 99;
    for (int i = 0; i < n; ++i) low = std::min(low, int(id[i]));
    return low;
}

int Cards::Highest() const {
    int high = 0;
    for (int i = 0; i < n; ++i) high = std::max(high, int(id[i]));
    return high;
}

int SideCards::Total() const {
    return hand.n + melds[0].n + melds[1].n + melds[2].n;
}

// An empty meld does not count as incomplete; only one or two cards do.
bool SideCards::MeldsIncomplete() const {
    for (const Cards& m : melds) {
        if (m.n == 1 || m.n == 2) return true;
    }
    return false;
}

int SideCards::EmptyMeld() const {
    for (int m = 0; m < 3; ++m) {
        if (melds[m].Empty()) return m;
    }
    return -1;
}

bool SideCards::Accepts(int m, int card) const {
    const Cards& meld = melds[m];
    if (meld.Empty()) return true;
    if (meld.n == 1) return RankOf(meld[0]) == RankOf(card) || SuitNeighbours(meld[0], card);
    if (kind[m] == Kind::Rank) return RankOf(meld[0]) == RankOf(card);
    if (kind[m] == Kind::Suit) {
        // A run of ranks 4, 5, 6 takes 3 or 7. One ending at rank 10 takes nothing above it, as
        // the next id is another suit.
        return SuitNeighbours(meld.Lowest(), card) || SuitNeighbours(meld.Highest(), card);
    }
    return false;
}

void SideCards::AddToMeld(int m, int card) {
    Cards& meld = melds[m];
    // Runs before the card is added, while n still tells whether it is the second. Anything but an
    // equal rank is recorded as a run.
    if (meld.n == 1) kind[m] = RankOf(meld[0]) == RankOf(card) ? Kind::Rank : Kind::Suit;
    if (meld.Empty()) kind[m] = Kind::NA;
    meld.Add(card);
}

void SideCards::Spares(Cards& out) const {
    for (int m = 0; m < 3; ++m) {
        const Cards& meld = melds[m];
        if (kind[m] == Kind::Rank && meld.n == 4) {
            for (int i = 0; i < 4; ++i) out.Add(meld[i]);
        } else if (kind[m] == Kind::Suit && meld.n > 3) {
            // Either end may go, not both: 3, 4, 5, 6 offers 3 and 6, but losing both leaves two
            // cards.
            out.Add(meld.Lowest());
            out.Add(meld.Highest());
        }
    }
}

void Table::CheckEnd() {
    if (outcome != Outcome::None) return;
    auto wins = [this](int s) {
        // With handMax at 9 this means ten cards, all in melds, such as 3, 3 and 4.
        return AtLimit(s) && side[s].hand.Empty() && !side[s].MeldsIncomplete();
    };
    if (wins(1)) {
        outcome = Outcome::EnemyWins;
    } else if (wins(0)) {
        outcome = Outcome::PlayerWins;
    } else if (!AtLimit(0) && !AtLimit(1) && stock.Empty() && centre == 0 && !stockTopUp) {
        outcome = Outcome::Tie;
    }
}

bool Table::TurnUp() {
    if (AtLimit(0) || AtLimit(1) || stock.Empty()) return false;
    centre = 0;  // to the trash
    // The card itself stays last in the stock; only the flag puts it on offer.
    stockTopUp = true;
    return true;
}

bool Table::SplitMelds(int s) {
    SideCards& sc = side[s];
    auto split = [&sc](int from, int to) {
        Cards& source = sc.melds[from];
        Cards& target = sc.melds[to];
        // The highest three move over, four when that leaves five behind.
        std::array<CardId, 40> sorted = source.id;
        std::sort(sorted.begin(), sorted.begin() + source.n, [](CardId a, CardId b) {
            return RankOf(a) != RankOf(b) ? RankOf(a) < RankOf(b) : a < b;
        });
        const int n = source.n;
        // Seven cards split into 4 and 3, eight into 4 and 4, nine into 6 and 3.
        const int moved = n - 3 == 5 ? 4 : 3;
        for (int i = 0; i < moved; ++i) {
            const int card = sorted[n - 1 - i];
            source.Remove(card);
            target.Add(card);
        }
        // Cards went in through Add, not AddToMeld, so the kind has to be carried over.
        sc.kind[to] = sc.kind[from];
    };
    if (sc.melds[0].n >= 7) {
        if (sc.melds[1].Empty()) return split(0, 1), true;
        if (sc.melds[2].Empty()) return split(0, 2), true;
    }
    if (sc.melds[1].n >= 7 && sc.melds[2].Empty()) return split(1, 2), true;
    return false;
}

bool Table::MayForce(int s, int m, int card, bool fromHand) const {
    const int other = 1 - s;
    const SideCards& taker = side[other];
    if (AtLimit(other) || taker.melds[m].Empty() || !taker.Accepts(m, card)) return false;
    // A total above handMax is how a card taken this turn shows.
    if (fromHand && (side[s].Total() <= handMax || side[s].MeldsIncomplete())) return false;
    return true;
}

bool Table::MayDiscard(int s) const {
    return !OnOffer() && side[s].Total() > handMax && !side[s].MeldsIncomplete();
}

bool HasPartners(const Cards& cards, int x) {
    const int r = RankOf(x);
    // The rank limits keep runs inside the suit: for id 9, the ids 10 and 11 would be rank 10 and
    // the next suit's rank 1.
    if (r <= 8 && cards.Has(x + 1) && cards.Has(x + 2)) return true;
    if (r >= 2 && r <= 9 && cards.Has(x - 1) && cards.Has(x + 1)) return true;
    if (r >= 3 && cards.Has(x - 1) && cards.Has(x - 2)) return true;
    int same = 0;
    // Visits the same rank in every suit, skipping x itself: for id 15 it looks for 5, 25 and 35.
    for (int s = 0; s < 4; ++s) same += cards.Has(10 * s + r) && 10 * s + r != x ? 1 : 0;
    return same >= 2;
}

float Points(const SideCards& side, int card) {
    Cards set = side.hand;
    side.Spares(set);
    float points = 0;
    for (int i = 0; i < set.n; ++i) {
        const int other = set[i];
        // The card never scores against itself, so it may be in the hand or not. Card 15 beside
        // 16, 17 and 5 scores 3 + 1 + 2 = 6.
        if (other == card) continue;
        if (RankOf(other) == RankOf(card)) points += 2;
        if (SuitOf(other) != SuitOf(card)) continue;
        const int apart = other > card ? other - card : card - other;
        if (apart == 1) points += 3;
        if (apart == 2) points += 1;
        if (apart == 3) points += 0.5f;
    }
    return points;
}

int WorstCard(const SideCards& side) {
    int worst = 0;
    // Above any possible score, which peaks at 15 (three equal ranks 6, suit cards 9), so a hand
    // with cards always yields one.
    float lowest = 100;
    for (int i = 0; i < side.hand.n; ++i) {
        const float p = Points(side, side.hand[i]);
        if (p < lowest) {
            lowest = p;
            worst = side.hand[i];
        }
    }
    return worst;
}

}  // namespace expert
