// Seats held for dropped connections and the rejoins that take them back. A connection that
// drops without a goodbye leaves its seat waiting for the grace time; a new connection with the
// seat's token gets every room notice it missed, in order, and the seat again. Holds are
// capped per address and as a share of the rooms, and held rooms' kept notices server-wide.
#include <algorithm>

#include "hub.h"
#include "rejoin_token.h"

namespace roomserver {

using Kind = protocol::Failed::Kind;

namespace {
// What a kept notice costs besides its text: its slot in the ring, its block's header and the
// allocator's.
constexpr std::size_t kKeptOverhead = 40;
std::ptrdiff_t KeptCost(const Backlog::Entry& n) {
    return static_cast<std::ptrdiff_t>(n.text.size() + kKeptOverhead);
}
}  // namespace

void Hub::Keep(Room& room, const SharedText& text) {
    if (limits_.rejoinGrace.count() <= 0) return;
    if (!room.recent.empty() && room.recent.NextSeq() != room.seq) DropBacklog(room);
    room.recent.Push(room.seq, text, now_);
    Count(room, static_cast<std::ptrdiff_t>(text.size() + kKeptOverhead));
    // While nobody is away, only the notices a dying connection may not have delivered yet
    // are needed: those of the last two heartbeats.
    auto old = now_ - 2 * limits_.heartbeat;
    while (room.recent.size() > 1 && (room.recent.size() > limits_.rejoinBacklog ||
                                      room.recentBytes > limits_.rejoinBacklogBytes ||
                                      (room.heldSeats == 0 && room.recent.front().at < old))) {
        Count(room, -KeptCost(room.recent.front()));
        room.recent.PopFront();
    }
    if (heldKeptBytes_ > limits_.rejoinBacklogTotalBytes) ShedBacklogs(room);
}

void Hub::Count(Room& room, std::ptrdiff_t bytes) {
    auto b = static_cast<std::size_t>(bytes);  // a negative one wraps round to a subtraction
    room.recentBytes += b;
    keptBytes_ += b;
    if (room.heldSeats > 0) heldKeptBytes_ += b;
}

void Hub::DropBacklog(Room& room) {
    Count(room, -static_cast<std::ptrdiff_t>(room.recentBytes));
    room.recent.Clear();
}

void Hub::ShedBacklogs(Room& keeping) {
    for (const auto& [end, h] : holds_) {
        if (heldKeptBytes_ <= limits_.rejoinBacklogTotalBytes) return;
        auto it = realms_.find(h.realm);
        Room* room = it == realms_.end() ? nullptr : it->second->FindRoom(h.room);
        if (!room || room == &keeping || room->recent.empty() || room->heldSeats == 0) continue;
        DropBacklog(*room);  // its rejoins now get rejoin_gap
        metrics_.backlogsShed.fetch_add(1, std::memory_order_relaxed);
    }
    while (keeping.heldSeats > 0 && keeping.recent.size() > 1 &&
           heldKeptBytes_ > limits_.rejoinBacklogTotalBytes) {
        Count(keeping, -KeptCost(keeping.recent.front()));
        keeping.recent.PopFront();
    }
}

bool Hub::MayHold(const Peer& p, const Room& room) const {
    bool ok = room.paired;
    if (ok && !p.state.trusted) {
        auto it = heldByAddress_.find(p.state.from);
        ok = it == heldByAddress_.end() || it->second < limits_.maxHeldPerAddress;
    }
    if (ok && room.heldSeats == 0)
        ok = static_cast<double>(heldRooms_) <
             limits_.heldRoomShare * static_cast<double>(limits_.maxRooms);
    if (!ok && room.paired) metrics_.holdsRefused.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

void Hub::HoldSeat(Peer& p) {
    Room& room = *p.state.room;
    Realm& realm = *p.state.realm;
    int32_t actor = p.state.actor;
    p.state.room = nullptr;
    p.state.actor = 0;
    Member* m = room.FindMember(actor);
    if (!m) return;
    m->peer = nullptr;
    m->holdId = nextHoldId_++;
    m->heldFrom = p.state.from;
    m->heldCounted = !p.state.trusted;
    if (m->heldCounted) ++heldByAddress_[m->heldFrom];
    if (room.heldSeats++ == 0) {
        ++heldRooms_;
        heldKeptBytes_ += room.recentBytes;  // from now on they count to the server's bound
    }
    ++heldSeats_;
    holds_.emplace(now_ + limits_.rejoinGrace,
                   HoldRef{{realm.appId, realm.appVersion}, room.name, actor, m->holdId});
    metrics_.seatsHeld.fetch_add(1, std::memory_order_relaxed);
    realm.UpdateWaiting(room);
    Publish(realm, room);
    ++room.seq;
    Broadcast(room, Text(protocol::PlayerInactive{room.seq, actor}));
}

void Hub::Unhold(Room& room, Member& member) {
    member.holdId = 0;
    if (member.heldCounted) {
        auto it = heldByAddress_.find(member.heldFrom);
        if (it != heldByAddress_.end() && --it->second == 0) heldByAddress_.erase(it);
        member.heldCounted = false;
    }
    --heldSeats_;
    if (--room.heldSeats == 0) {
        --heldRooms_;
        heldKeptBytes_ -= room.recentBytes;
    }
}

void Hub::EndHold(Realm& realm, Room& room, Member& member) {
    int32_t actor = member.actor;
    Unhold(room, member);
    RemoveMember(realm, room, actor);  // `member` is gone after this
}

void Hub::ExpireHolds(Clock::time_point now) {
    now_ = now;
    while (!holds_.empty() && holds_.begin()->first <= now) {
        HoldRef h = std::move(holds_.begin()->second);
        holds_.erase(holds_.begin());
        // The hold may have ended already: its player came back (and maybe left since).
        auto it = realms_.find(h.realm);
        if (it == realms_.end()) continue;
        Realm* realm = it->second.get();
        Room* room = realm->FindRoom(h.room);
        Member* m = room ? room->FindMember(h.actor) : nullptr;
        if (!m || m->holdId != h.holdId) continue;
        metrics_.holdsExpired.fetch_add(1, std::memory_order_relaxed);
        EndHold(*realm, *room, *m);
        DropRealmIfUnused(realm);
    }
}

void Hub::RefuseRejoin(Peer& p, ErrorCode code, const std::string& message) {
    Metrics::Count(metrics_.rejoinsRefused, code);
    Fail(p, Kind::Rejoin, code, message);
}

void Hub::Handle(Peer& p, const protocol::Rejoin& m) {
    if (p.state.room) return Fail(p, Kind::Rejoin, ErrorCode::AlreadyInRoom, "already in a room");
    Realm& realm = *p.state.realm;
    Room* room = realm.FindRoom(m.room);
    Member* seat = room ? room->FindMember(m.actor) : nullptr;
    if (!seat)
        return RefuseRejoin(p, ErrorCode::SeatNotHeld, "no seat of that player in that room");
    // A wrong token changes nothing: the seat goes on waiting for its own player.
    bool current = SameToken(seat->token, m.token);
    if (!current && !SameToken(seat->spentToken, m.token))
        return RefuseRejoin(p, ErrorCode::RejoinRefused, "the token does not open that seat");

    // The old connection may not have been found dead yet (a network change): the token says
    // this is the same player, so that connection is closed and the seat taken over.
    if (Peer* old = seat->peer) {
        HoldSeat(*old);
        Kick(*old, ErrorCode::RejoinedElsewhere, "the seat was taken back on another connection");
        seat = room->FindMember(m.actor);
    }
    bool missedTooMuch = m.lastSeq > room->seq ||
                         (m.lastSeq < room->seq &&
                          (room->recent.empty() || room->recent.FirstSeq() > m.lastSeq + 1));
    if (missedTooMuch) {
        EndHold(realm, *room, *seat);
        return RefuseRejoin(p, ErrorCode::RejoinGap,
                            "more notices were missed than the room kept; the seat is given up");
    }

    std::size_t replayed = 0;
    const Backlog& kept = room->recent;
    for (std::size_t i = m.lastSeq + 1 - kept.FirstSeq(); i < kept.size(); ++i) {
        Send(p, kept[i].text);
        replayed += kept[i].text.size();
    }
    // The replay is paid for by its size, as a list is by its work.
    double cost = static_cast<double>(replayed) / limits_.replayBytesPerMessage - 1;
    if (cost > 0) p.state.rate.Charge(cost);
    seat->peer = &p;
    // The one used is spent once its successor has been used; until then it is still the
    // only one the client is sure to have.
    if (current) seat->spentToken = std::move(seat->token);
    seat->token = NewRejoinToken();
    Unhold(*room, *seat);
    realm.UpdateWaiting(*room);
    Publish(realm, *room);
    LeaveLobby(p);
    p.state.room = room;
    p.state.actor = m.actor;
    metrics_.rejoinsAccepted.fetch_add(1, std::memory_order_relaxed);
    Send(p, Text(protocol::Rejoined{room->seq, room->name, m.actor, seat->token,
                                    limits_.rejoinGrace.count()}));
    ++room->seq;
    Broadcast(*room, Text(protocol::PlayerActive{room->seq, m.actor}));
}

}  // namespace roomserver
