// Room lists and random joins: walks over a lobby's entries with a filter, made by the
// directory and paid for from the connection's rate budget by the work they do; and that
// budget's carry-over from an address's connections to its next one.
#include <algorithm>

#include "filter.h"
#include "hub.h"

namespace roomserver {

void Hub::SeedBudget(Peer& p, Clock::time_point now) {
    if (p.state.trusted) return;
    double rate = limits_.messagesPerSecond, burst = limits_.messageBurst;
    auto [it, fresh] = budgets_.try_emplace(p.state.from);
    if (fresh) it->second.Seed(now, burst);
    double left = it->second.Peek(now, rate, burst);
    // A newcomer may connect and say a little; what it takes beyond what its address had left
    // is the address's debt. Deep in debt (a loop of reconnects) it starts with nothing: what it
    // sends is refused until the debt, which is bounded, has cleared.
    double seed =
        left < -kFloorDebtBursts * burst ? 0.0 : std::max(left, limits_.freshConnectionMessages);
    it->second.Seed(now, std::max(left - seed, -kMaxDebtBursts * burst));
    p.state.rate.Seed(now, seed);
}

void Hub::ReturnBudget(Peer& p) {
    if (p.state.trusted) return;
    double rate = limits_.messagesPerSecond, burst = limits_.messageBurst;
    auto [it, fresh] = budgets_.try_emplace(p.state.from);
    if (fresh) it->second.Seed(now_, burst);  // forgotten once it had filled up again
    double pool = it->second.Peek(now_, rate, burst);
    double left = p.state.rate.Peek(now_, rate, burst);
    it->second.Seed(now_, std::clamp(pool + left, -kMaxDebtBursts * burst, burst));
}

// The sum is tokens times work per token: with 4 tokens left and filterWorkPerMessage at 1000, the
// walk may do 5000 units.
uint64_t Hub::WalkBudget(const Peer& p) const {
    // The message itself took one token; the walk may spend what is left, at most the burst.
    return static_cast<uint64_t>((1 + p.state.rate.Available()) * limits_.filterWorkPerMessage);
}

// Settles a walk after its answer: 2500 units at 1000 per message cost 1.5 tokens beyond the one
// already paid.
void Hub::Charge(Peer& p, const WalkCost& cost) {
    double extra = static_cast<double>(cost.work) / limits_.filterWorkPerMessage - 1;
    // A walk cheaper than one message gives a negative extra, which must not be handed back as
    // tokens.
    if (extra > 0) p.state.rate.Charge(extra);
    metrics_.filterWork.fetch_add(cost.work, std::memory_order_relaxed);
    metrics_.filterRooms.fetch_add(cost.visited, std::memory_order_relaxed);
}

void Hub::Handle(Peer& p, const protocol::GetRoomList& m) {
    FilterError fe;
    auto filter = Filter::Parse(m.filter, fe, limits_.filter);
    if (!filter) {
        Reject(p, ErrorCode::InvalidFilter, "filter: " + fe.ToString(), m.kType, now_);
        return;
    }
    // Shared ownership keeps the filter alive for a late answer and for a second walk, after the
    // message is gone.
    ListFrom(Dir(), p, m.lobby, std::make_shared<const Filter>(std::move(*filter)));
}

void Hub::ListFrom(Directory& d, Peer& p, const Lobby& lobby,
                   std::shared_ptr<const Filter> filter) {
    // Resume marks the peer as waiting before List is entered, so even an immediate answer finds
    // the flag set and clears it.
    d.List(
        *p.state.realm, KeyOf(*p.state.realm), lobby, filter, WalkBudget(p), limits_.maxRoomsListed,
        Resume<Listing>(p, [this, lobby, filter](Peer& p, Listing listing) {
            // A lost answer is not charged; the same query starts again on this node's own rooms
            // with a freshly computed budget.
            if (listing.lost) return ListFrom(local_, p, lobby, filter);
            Charge(p, listing.cost);
            if (!listing.cost.complete)
                metrics_.partialLists.fetch_add(1, std::memory_order_relaxed);
            // A walk cut short still sends what it found, with the last field true to mark the
            // list as partial.
            Send(p,
                 Text(protocol::RoomList{lobby, std::move(listing.rooms), !listing.cost.complete}));
        }));
}

void Hub::Handle(Peer& p, const protocol::JoinRandomRoom& m) {
    constexpr auto kType = protocol::Failed::Kind::JoinRandom;
    if (p.state.room) return Fail(p, kType, ErrorCode::AlreadyInRoom, "already in a room");
    FilterError fe;
    auto filter = Filter::Parse(m.filter, fe, limits_.filter);
    if (!filter) return Fail(p, kType, ErrorCode::InvalidFilter, "filter: " + fe.ToString());
    RandomFrom(Dir(), p, m.lobby, std::make_shared<const Filter>(std::move(*filter)));
}

void Hub::RandomFrom(Directory& d, Peer& p, const Lobby& lobby,
                     std::shared_ptr<const Filter> filter) {
    constexpr auto kType = protocol::Failed::Kind::JoinRandom;
    RealmKey key = KeyOf(*p.state.realm);
    d.JoinRandom(*p.state.realm, key, lobby, filter, WalkBudget(p),
                 Resume<Seat>(
                     p,
                     [this, lobby, filter](Peer& p, Seat seat) {
                         if (seat.lost) return RandomFrom(local_, p, lobby, filter);
                         Charge(p, seat.cost);
                         if (seat.code == ErrorCode::None) return TakeSeat(p, seat, kType, lobby);
                         if (!seat.cost.complete)
                             return Fail(p, kType, ErrorCode::RateLimited,
                                         "the filter costs more than this connection may "
                                         "spend now; try again later");
                         Fail(p, kType, ErrorCode::NoMatchFound, "no match found");
                     },
                     // A room entered for a client that left before it was made would send
                     // the next random joins to a room that never comes.
                     [this, key, lobby](Seat& seat) {
                         if (seat.create && !seat.name.empty() && shared_)
                             shared_->Remove(key, seat.name, lobby);
                     }));
}

}  // namespace roomserver
