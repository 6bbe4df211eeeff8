// The rules of a single move, in the order a drop has always been judged: room, the swap, a
// discard, forcing and opening melds, the direction table, the meld rule.
#include "table/move_check.h"

#include <algorithm>
#include <map>

#include "table/card.h"
#include "table/card_identity.h"
#include "table/card_slot.h"
#include "table/dealer.h"

namespace {

using T = CardSlotType;

// Ties a hand to its three melds, so that the counting and limit rules below are written once and
// serve both sides.
struct SideView {
    T hand;
    std::array<T, 3> melds;
};
constexpr SideView kPlayer{T::PlayerHand, {T::PlayerMeld1, T::PlayerMeld2, T::PlayerMeld3}};
constexpr SideView kEnemy{T::EnemyHand, {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3}};

// Gives null for a place that belongs to neither side. The result points at one of the two
// constants above, so callers may compare addresses to tell the sides apart.
const SideView* SideOf(T place) {
    if (IsPlayerSide(place)) return &kPlayer;
    if (IsEnemySide(place)) return &kEnemy;
    return nullptr;
}

// Hand and melds are counted together, so moving a card between a side's own places leaves the
// total unchanged.
int32_t Total(const TableView& t, const SideView& side) {
    int32_t n = t.Count(side.hand);
    for (T meld : side.melds) n += t.Count(meld);
    return n;
}
// A side holds one card more than it was dealt: every card it may hold.
bool AtLimit(const TableView& t, const SideView& side) {
    // With a hand capacity of 9, a side holding 7 cards in hand and 3 in a meld has 10 and is at
    // its limit.
    return Total(t, side) == t.capacity[TableView::Index(side.hand)] + 1;
}
// A side gives a card away only after it has taken one.
bool HasTaken(const TableView& t, const SideView& side) {
    return Total(t, side) > t.capacity[TableView::Index(side.hand)];
}
// An empty meld or one of three or more cards counts as complete; a single card or a pair does
// not.
bool MeldsIncomplete(const TableView& t, const SideView& side) {
    return std::any_of(side.melds.begin(), side.melds.end(), [&t](T meld) {
        const int32_t n = t.Count(meld);
        return n == 1 || n == 2;
    });
}
bool CardOnOffer(const TableView& t) {
    return t.stockTopFaceUp || t.Count(T::Center) > 0;
}
bool OffersFrom(T from, T ownHand) {
    return from == T::Pile || from == T::Center || from == ownHand;
}

// Ranks 4 and 5 of one suit are neighbours; 4 and 6 are not, nor are two equal ranks. The plain
// difference means the lowest and highest ranks never join.
bool SameSuitNeighbours(int32_t a, int32_t b) {
    return SuitPositionOfCardId(a) == SuitPositionOfCardId(b) &&
           std::abs(RankOfCardId(a) - RankOfCardId(b)) == 1;
}

MoveVerdict Refuse(MoveRefusal reason) {
    return MoveVerdict{.allowed = false, .reason = reason};
}

}  // namespace

// A capacity of 40 is the whole deck, so only the two hands start with a limit that can matter.
TableView TableView::Empty(int32_t handSize) {
    TableView t;
    t.capacity.fill(40);
    t.capacity[Index(T::PlayerHand)] = handSize;
    t.capacity[Index(T::EnemyHand)] = handSize;
    return t;
}

// Copies the live table into card ids and counts, so a move can be judged without touching the
// slots. Later changes on the table do not reach the view.
TableView TableView::Of(const Dealer& dealer) {
    TableView t = Empty();
    for (const CardSlot* place : dealer.AllPlaces()) {
        const int i = Index(place->SlotType);
        // Index 0 and anything past the arrays have no entry here, so such places are left out.
        if (i <= 0 || i >= kPlaces) continue;
        for (const Card* card : place->CardsList) t.cards[i].push_back(card->CardID);
        t.meldKind[i] = place->cardInSlotMeldBy;
        // The slot's own maximum replaces the default from Empty, the hands' limits included.
        t.capacity[i] = place->MaxNumberOfCards;
    }
    // A card on its way from the stock is on offer from the press that turns it up: it still
    // shows its back while it slides aside.
    t.stockTopFaceUp =
        dealer.TopcardPileIsFaceUp() || dealer.TopPileCardAnimationRunningNotToFaceUp;
    // Who gave the card matters only while a single one waits; CheckMove reads this field under
    // the same condition.
    if (dealer.Swap->Count() == 1) {
        const CardSlot* given = dealer.Swap->CardsList[0]->previousParentSlot;
        if (given) t.swapGivenFrom = given->SlotType;
    }
    return t;
}

const std::vector<CardSlotType>& Destinations(CardSlotType from) {
    static const std::map<T, std::vector<T>> table = {
        {T::Pile,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Center, T::PlayerMeld1, T::PlayerMeld2,
          T::PlayerMeld3}},
        {T::Center,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Trash, T::PlayerMeld1, T::PlayerMeld2,
          T::PlayerMeld3}},
        {T::Swap, {T::EnemyHand, T::PlayerHand}},
        {T::EnemyHand,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Center, T::Swap, T::PlayerMeld1,
          T::PlayerMeld2, T::PlayerMeld3}},
        {T::EnemyMeld1, {T::EnemyMeld2, T::EnemyMeld3}},
        {T::EnemyMeld2, {T::EnemyMeld1, T::EnemyMeld3}},
        {T::EnemyMeld3, {T::EnemyMeld1, T::EnemyMeld2}},
        {T::PlayerHand,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Center, T::Swap, T::PlayerMeld1,
          T::PlayerMeld2, T::PlayerMeld3}},
        {T::PlayerMeld1, {T::PlayerMeld2, T::PlayerMeld3}},
        {T::PlayerMeld2, {T::PlayerMeld1, T::PlayerMeld3}},
        {T::PlayerMeld3, {T::PlayerMeld1, T::PlayerMeld2}},
    };
    // Static, because the function returns a reference that must outlive the call. A source
    // without a row, such as Trash, leads nowhere.
    static const std::vector<T> none;
    auto it = table.find(from);
    return it == table.end() ? none : it->second;
}

// Judges the card against a sorted copy of the meld. The pointer may be null, and its target is
// written only when the card fits.
bool FitsMeld(const TableView& table, int32_t cardId, CardSlotType meld, MeldBy* kindAfter) {
    std::vector<int32_t> cards = table.In(meld);
    MeldBy kind = table.KindOf(meld);
    bool fits = false;
    // The order a meld reads: by rank, then by id.
    std::sort(cards.begin(), cards.end(), [](int32_t a, int32_t b) {
        const int32_t ra = RankOfCardId(a), rb = RankOfCardId(b);
        return ra != rb ? ra < rb : a < b;
    });
    // The first card is free and leaves the kind open; the second one settles it.
    if (cards.empty()) {
        kind = MeldBy::NA;
        fits = true;
    } else if (cards.size() == 1) {
        // On a lone 5, another 5 makes a rank meld, while the 4 or 6 of the same suit makes a run.
        if (RankOfCardId(cardId) == RankOfCardId(cards[0])) {
            kind = MeldBy::Rank;
            fits = true;
        } else if (SameSuitNeighbours(cardId, cards[0])) {
            kind = MeldBy::Suit;
            fits = true;
        }
    } else if (kind == MeldBy::Rank) {
        fits = RankOfCardId(cardId) == RankOfCardId(cards.front());
    } else if (kind == MeldBy::Suit) {
        // A run grows at either end.
        fits =
            SameSuitNeighbours(cardId, cards.front()) || SameSuitNeighbours(cardId, cards.back());
    }
    // A run of 4, 5, 6 takes the 3 or 7 of its suit. Two or more cards with no kind set accept
    // nothing.
    if (fits && kindAfter) *kindAfter = kind;
    return fits;
}

// Tests run in a fixed order and the first that fails gives the reason, so moving one changes
// which refusal is reported. The view is only read; the verdict tells the caller what follows.
MoveVerdict CheckMove(const TableView& table, int32_t cardId, CardSlotType from, CardSlotType to,
                      GameState phase) {
    // Must precede the capacity test, or a full hand could not be rearranged.
    if (from == to && IsHand(to)) return MoveVerdict{.allowed = true, .reorder = true};
    if (table.Count(to) >= table.capacity[TableView::Index(to)]) return Refuse(MoveRefusal::Full);
    const bool fromHand = IsHand(from);

    if (to == T::Swap) {
        if (phase == GameState::SwappingDone) return Refuse(MoveRefusal::SwapClosed);
        if (!fromHand) return Refuse(MoveRefusal::SwapNotFromHand);
        // The second swap card has to come from the other hand.
        if (table.Count(T::Swap) == 1 && table.swapGivenFrom == from) {
            return Refuse(MoveRefusal::SwapSameHand);
        }
    }

    if (to == T::Center && fromHand) {
        // Never null here, because the source is known to be a hand. A stock card laid on Center
        // skips these three tests.
        const SideView& giver = *SideOf(from);
        if (CardOnOffer(table)) return Refuse(MoveRefusal::CardOnOffer);
        if (!HasTaken(table, giver)) return Refuse(MoveRefusal::NothingTaken);
        if (MeldsIncomplete(table, giver)) return Refuse(MoveRefusal::IncompleteMelds);
    }

    if (IsMeld(to)) {
        const SideView& own = *SideOf(to);
        const SideView& other = &own == &kPlayer ? kEnemy : kPlayer;
        // The stock and Center belong to no side, so cards from there count as coming from outside
        // and meet the limit test.
        const bool fromOwnSide = SideOf(from) == &own;
        if (!fromOwnSide) {
            if (AtLimit(table, own)) return Refuse(MoveRefusal::SideAtLimit);
            if (from == other.hand) {
                if (!HasTaken(table, other)) return Refuse(MoveRefusal::NothingTaken);
                if (MeldsIncomplete(table, other)) return Refuse(MoveRefusal::IncompleteMelds);
            }
        }
        const bool opening = table.Count(to) == 0;
        // Comes before the turn test, so this reason wins even out of turn. Adding to a meld
        // already begun is not held back by a card on offer.
        if (opening && from == own.hand && CardOnOffer(table)) {
            return Refuse(MoveRefusal::CardOnOffer);
        }
        // Opening a meld: only in the side's own turn, and only with a card on offer or from
        // its hand.
        if (opening) {
            const GameState ownTurn =
                &own == &kPlayer ? GameState::PlayersTurn : GameState::EnemysTurn;
            if (phase != ownTurn) return Refuse(MoveRefusal::NotOwnTurn);
            if (!OffersFrom(from, own.hand)) return Refuse(MoveRefusal::CannotOpenFrom);
        }
    }

    // Looked up late, so the more specific refusals above are reported first.
    const std::vector<T>& allowed = Destinations(from);
    if (std::find(allowed.begin(), allowed.end(), to) == allowed.end()) {
        return Refuse(MoveRefusal::Direction);
    }

    MoveVerdict verdict{.allowed = true};
    if (IsMeld(to) && !FitsMeld(table, cardId, to, &verdict.meldKind)) {
        return Refuse(MoveRefusal::MeldRule);
    }
    // Forcing: a fitting card offered or from the hand, laid on the other side's meld.
    const bool players = phase == GameState::PlayersTurn;
    // Outside the two turn phases both flags are false, and no move counts as forced.
    const bool enemys = phase == GameState::EnemysTurn;
    const bool othersMeld = (players && IsEnemyMeld(to)) || (enemys && IsPlayerMeld(to));
    if (othersMeld && OffersFrom(from, players ? T::PlayerHand : T::EnemyHand)) {
        verdict.turn = TurnEffect::Forced;
    } else if (to == T::Center && from != T::Center) {
        // Applies to a card from the stock as well as one from a hand. Moves matching neither
        // branch keep the verdict's default turn effect.
        verdict.turn = TurnEffect::Pass;
    }
    return verdict;
}
