// Room lists and random joins: walks over a lobby's entries with a filter, made by the
// directory and paid for from the connection's rate budget by the work they do.
#include "filter.h"
#include "hub.h"

namespace roomserver {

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
    d.JoinRandom(*p.state.realm, KeyOf(*p.state.realm), lobby, filter, WalkBudget(p),
                 Resume<Seat>(p, [this, lobby, filter](Peer& p, Seat seat) {
                     if (seat.lost) return RandomFrom(local_, p, lobby, filter);
                     // Charged before the outcome is looked at, so a search that finds nothing is
                     // paid for too.
                     Charge(p, seat.cost);
                     if (seat.code == ErrorCode::None) return TakeSeat(p, seat, kType, lobby);
                     // Only a complete walk can say that nothing matches; a cut one may have left
                     // matching rooms unvisited.
                     if (!seat.cost.complete)
                         return Fail(p, kType, ErrorCode::RateLimited,
                                     "the filter costs more than this connection may "
                                     "spend now; try again later");
                     Fail(p, kType, ErrorCode::NoMatchFound, "no match found");
                 }));
}

}  // namespace roomserver
