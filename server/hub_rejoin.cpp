// Seats held for dropped connections and the rejoins that take them back. A connection that
// drops without a goodbye leaves its seat waiting for the grace time; a new connection with the
// seat's token gets every room notice it missed, in order, and the seat again.
#include <algorithm>

#include "hub.h"
#include "rejoin_token.h"

namespace roomserver {

using Kind = protocol::Failed::Kind;

void Hub::Keep(Room& room, const SharedText& text) {
    if (limits_.rejoinGrace.count() <= 0) return;
    room.recent.push_back({room.seq, text, now_});
    room.recentBytes += text->size();
    // While nobody is away, only the notices a dying connection may not have delivered yet
    // are needed: those of the last two heartbeats.
    auto old = now_ - 2 * limits_.heartbeat;
    while (!room.recent.empty() && (room.recent.size() > limits_.rejoinBacklog ||
                                    room.recentBytes > limits_.rejoinBacklogBytes ||
                                    (room.heldSeats == 0 && room.recent.front().at < old))) {
        room.recentBytes -= room.recent.front().text->size();
        room.recent.pop_front();
    }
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
    ++room.heldSeats;
    ++heldSeats_;
    holds_.emplace(now_ + limits_.rejoinGrace,
                   HoldRef{{realm.appId, realm.appVersion}, room.name, actor, m->holdId});
    metrics_.seatsHeld.fetch_add(1, std::memory_order_relaxed);
    ++room.seq;
    Broadcast(room, Text(protocol::PlayerInactive{room.seq, actor}));
}

void Hub::EndHold(Realm& realm, Room& room, Member& member) {
    int32_t actor = member.actor;
    member.holdId = 0;
    --room.heldSeats;
    --heldSeats_;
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
                          (room->recent.empty() || room->recent.front().seq > m.lastSeq + 1));
    if (missedTooMuch) {
        EndHold(realm, *room, *seat);
        return RefuseRejoin(p, ErrorCode::RejoinGap,
                            "more notices were missed than the room kept; the seat is given up");
    }

    for (const KeptNotice& n : room->recent) {
        if (n.seq > m.lastSeq) Send(p, n.text);
    }
    seat->peer = &p;
    seat->holdId = 0;
    // The one used is spent once its successor has been used; until then it is still the
    // only one the client is sure to have.
    if (current) seat->spentToken = std::move(seat->token);
    seat->token = NewRejoinToken();
    --room->heldSeats;
    --heldSeats_;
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
