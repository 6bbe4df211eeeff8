#include "ai/expert_mind.h"

#include <chrono>

#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/table_context.h"

namespace expert {

namespace {

void Copy(const CardSlot& place, Cards& out) {
    for (const Card* card : place.CardsList) out.Add(card->CardID);
}

Kind KindOf(MeldBy by) {
    switch (by) {
        case MeldBy::Rank:
            return Kind::Rank;
        case MeldBy::Suit:
            return Kind::Suit;
        case MeldBy::NA:
            break;
    }
    return Kind::NA;
}

// FNV-1a over everything the seat sees: the seed of a decision follows from the table only.
uint64_t Fingerprint(const Observation& o) {
    uint64_t h = 14695981039346656037ull;
    auto add = [&h](int v) {
        h ^= uint64_t(uint8_t(v));
        h *= 1099511628211ull;
    };
    auto cards = [&add](const Cards& c) {
        add(c.n);
        for (int i = 0; i < c.n; ++i) add(c[i]);
    };
    add(o.seat);
    add(o.stockCount);
    add(o.otherHandCount);
    cards(o.outOfPlay);
    cards(o.otherDeclined);
    cards(o.table.stock);
    add(o.table.stockTopUp);
    add(o.table.centre);
    add(o.table.handMax);
    for (const SideCards& sc : o.table.side) {
        cards(sc.hand);
        for (int m = 0; m < 3; ++m) {
            cards(sc.melds[m]);
            add(int(sc.kind[m]));
        }
    }
    return h;
}

}  // namespace

Observation Observe(const Dealer& dealer, SideId seat, const SeenCards& seen) {
    Observation o;
    o.otherDeclined = seen.Declined();
    o.otherChanges = seen.Changes();
    o.otherActs = seen.Acts();
    const int me = int(seat);
    o.seat = int8_t(me);
    Table& t = o.table;
    t.toMove = int8_t(me);
    t.handMax = int8_t(dealer.side(seat).Hand().MaxNumberOfCards);
    for (SideId id : {SideId::Player, SideId::Enemy}) {
        const Side& side = dealer.side(id);
        SideCards& sc = t.side[int(id)];
        for (int m = 0; m < 3; ++m) {
            Copy(*side.Melds()[m], sc.melds[m]);
            sc.kind[m] = KindOf(side.Melds()[m]->cardInSlotMeldBy);
        }
    }
    const CardSlot& ownHand = dealer.side(seat).Hand();
    const CardSlot& otherHand = dealer.side(Other(seat)).Hand();
    Copy(ownHand, t.side[me].hand);
    Cards& other = t.side[1 - me].hand;
    for (const Card* card : otherHand.CardsList) {
        if (seen.Seen(card->CardID)) other.Add(card->CardID);
    }
    o.otherHandCount = int8_t(otherHand.Count());
    // A card on the swap place goes to the other hand: the seat's own is known there.
    for (const Card* card : dealer.Swap->CardsList) {
        ++o.otherHandCount;
        if (card->previousParentSlot == &ownHand) other.Add(card->CardID);
    }

    o.stockCount = int8_t(dealer.Pile->Count());
    // A card being turned up is seen as it flips.
    if (dealer.Pile->Count() > 0 &&
        (dealer.TopcardPileIsFaceUp() || dealer.TopPileCardAnimationRunningNotToFaceUp)) {
        t.stockTopUp = true;
        t.stock.Add(dealer.Pile->TopCard()->CardID);
    }
    if (!dealer.Center->CardsList.empty())
        t.centre = CardId(dealer.Center->CardsList.back()->CardID);
    for (const Card* card : dealer.Center->CardsList) {
        if (card->CardID != t.centre) o.outOfPlay.Add(card->CardID);
    }
    Copy(*dealer.Trash, o.outOfPlay);
    Copy(*dealer.PileRevealed, o.outOfPlay);
    return o;
}

Mind::Mind(TableContext& game, SideId seat) : game_(game), seat_(seat) {
    watch_ = game.events().Subscribe<CardAdded>([this](const CardAdded& e) { Watch(e); });
    const GameState othersTurn =
        seat == SideId::Enemy ? GameState::PlayersTurn : GameState::EnemysTurn;
    // What the other side is offered: the centre card at its turn's start, a stock card it
    // turns up.
    turns_ = game.events().SubscribePhases({othersTurn}, [this](GameState) {
        turnStartMelds_ = OtherMelds();
        joinedThisTurn_ = false;
        const CardSlot& centre = *game_.dealer().Center;
        if (!centre.CardsList.empty()) Offered(centre.CardsList.back()->CardID);
    });
    stock_ =
        game.events().Subscribe<StockCardTurnedUp>([this, othersTurn](const StockCardTurnedUp& e) {
            if (e.card && game_.gameManager().gameState() == othersTurn) Offered(e.card->CardID);
        });
}

void Mind::Offered(int card) {
    const Side& other = game_.dealer().side(Other(seat_));
    // Without an empty meld, or at its limit, it could not have laid one anyway.
    bool empty = false;
    for (const CardSlot* meld : other.Melds()) empty = empty || meld->Count() == 0;
    offered_ = empty && !other.AtLimit() ? card : 0;
}

Mind::~Mind() = default;

void Mind::NewGame(uint64_t salt) {
    seen_.Clear();
    offered_ = 0;
    salt_ = salt;
    thought_.reset();
}

void Mind::Watch(const CardAdded& e) {
    if (!e.card || !e.slot) return;
    const CardSlotType type = e.slot->SlotType;
    const Side& other = game_.dealer().side(Other(seat_));
    const int8_t id = int8_t(e.card->CardID);
    if (offered_ && e.card->CardID == offered_) {
        // Left (passed on, forced onto the seat's meld, trashed), or joined to a meld it had:
        // either way it held no two partners to lay a new meld with it.
        const bool joined = other.IsMeld(e.slot) && e.slot->Count() > 3;
        joinedThisTurn_ = joinedThisTurn_ || joined;
        if (!other.IsMeld(e.slot) || joined) {
            seen_.Declined(offered_);
            seen_.Acts().push_back(
                {false, id, int16_t(seen_.Changes().size()), OtherSpares(), false, false, {}});
        }
        offered_ = 0;
    }
    if (e.slot == &other.Hand()) {
        // Only a card the seat saw is known to arrive: the dealt cards stay unknown.
        if (seen_.Seen(id)) seen_.Changes().push_back({id, true});
    } else if (e.card->previousParentSlot == &other.Hand()) {
        seen_.Changes().push_back({id, false});
        // Given away: to the centre, the swap place or forced onto the seat's meld.
        if (!other.IsMeld(e.slot)) {
            bool empty = false;
            for (const CardSlot* meld : other.Melds()) empty = empty || meld->Count() == 0;
            const bool swap = e.slot->SlotType == CardSlotType::Swap;
            seen_.Acts().push_back({true, id, int16_t(seen_.Changes().size() - 1), OtherSpares(),
                                    empty && !swap, !swap && !joinedThisTurn_, turnStartMelds_});
        }
    }
    const CardSlotType otherHand =
        seat_ == SideId::Enemy ? CardSlotType::PlayerHand : CardSlotType::EnemyHand;
    // The stock is face down and the other hand is hidden; everywhere else a card shows.
    if (type == otherHand || type == CardSlotType::Pile || type == CardSlotType::Swap) return;
    seen_.Saw(e.card->CardID);
}

SideCards Mind::OtherMelds() const {
    const Side& other = game_.dealer().side(Other(seat_));
    SideCards sc;
    for (int m = 0; m < 3; ++m) {
        Copy(*other.Melds()[m], sc.melds[m]);
        sc.kind[m] = KindOf(other.Melds()[m]->cardInSlotMeldBy);
    }
    return sc;
}

Cards Mind::OtherSpares() const {
    Cards spares;
    OtherMelds().Spares(spares);
    return spares;
}

void Mind::Prepare(Decision decision) {
    Observation now = Observe(game_.dealer(), seat_, seen_);
    if (thought_ && thought_->decision == decision && thought_->seen == now) return;
    const uint64_t seed = salt_ ^ Fingerprint(now);
    const Budget b = budget;
    // A search replaced before its end is waited for here (the future's end), so only one
    // worker writes the times at once.
    thought_.reset();
    std::future<Move> answer =
        std::async(std::launch::async, [now, decision, seed, b, times = thinkingTimes_] {
            const auto start = std::chrono::steady_clock::now();
            Move m = Decide(now, decision, seed, b);
            times->push_back(
                std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count());
            return m;
        });
    thought_.emplace(Thought{std::move(now), decision, std::move(answer)});
}

bool Mind::Ready(Decision decision, bool wait) {
    Prepare(decision);
    if (wait) {
        thought_->answer.wait();
        return true;
    }
    return thought_->answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

Move Mind::Answer() {
    Move m = thought_->answer.get();
    thought_.reset();
    return m;
}

}  // namespace expert
