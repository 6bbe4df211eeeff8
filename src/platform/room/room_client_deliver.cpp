// How each notice of the server changes the client's local view of its room, and what the
// listener hears of it.
#include <algorithm>
#include <cstdio>

#include "platform/room/room_client_impl.h"

namespace platform::room {

namespace {

// Takes the properties out of the notice by move, so `p` must not be read for them afterwards.
// `isLocal` is decided here once, by comparing actor numbers.
Player ToPlayer(protocol::RoomPlayer&& p, int32_t localActor) {
    Player out;
    out.actorNumber = p.actor;
    out.isLocal = p.actor == localActor;
    out.properties = std::move(p.properties);
    out.inactive = p.inactive;
    return out;
}

// Joins the lambdas into one visitor for std::visit, which picks a lambda by the type of the
// notice it holds. A notice type that no lambda accepts fails to compile, so a new notice needs
// its own branch in Deliver.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets `Overloaded{...}` deduce its lambda types, which have no names that could be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

using Kind = PendingSends::Kind;

}  // namespace

// Returns a copy. When the master is not among the players, the copy carries just its number, so
// the listener still learns who it is.
Player RoomClient::Impl::MasterPlayer() {
    Player* p = Find(master);
    if (p) return *p;
    Player stub;
    stub.actorNumber = master;
    return stub;
}

// False means Lost() has already run, so the caller must return without touching the room. With
// lastSeq() at 7, a refused notice numbered 10 is logged as "numbered 10 where 8 was due".
bool RoomClient::Impl::InOrder(uint64_t seq, const char* type) {
    if (back.Next(seq)) return true;
    std::fprintf(stderr,
                 "tarabel515 room client: \"%s\" numbered %llu where %llu was due; the "
                 "connection is treated as lost\n",
                 type, static_cast<unsigned long long>(seq),
                 static_cast<unsigned long long>(back.lastSeq() + 1));
    Lost(ErrorCode::ConnectionLost, "a room notice came out of order");
    return false;
}

// Visits the notice once and moves parts out of it, so an Incoming cannot be delivered twice. The
// listener is read at the start: one set during a callback hears from the next notice on.
void RoomClient::Impl::Deliver(Incoming& in) {
    RoomListener* l = listener;
    // After LeaveRoom the old room's notices may still arrive. They are dropped until every
    // "left_room" is in, and dropped before InOrder, so their numbers cannot upset the count of
    // another room.
    bool roomOk = inRoom && pendingLeaves == 0;
    std::visit(
        Overloaded{
            [&](protocol::Connected&) {
                conn = Conn::Connected;
                // The rejoin goes straight to the transport because Send() refuses while
                // reconnecting. The listener hears nothing yet; the answer comes as Rejoined or as
                // a Failed of kind Rejoin.
                if (back.Reconnecting()) {
                    transport->Send(protocol::Encode(back.Request()));
                    return;
                }
                // After a redirect the held join is sent on the new connection and OnConnected is
                // skipped, so the game does not notice the move. `conn` must already be Connected,
                // or Send() would refuse.
                if (auto join = redirects.Arrived()) return (void)Send(*join);
                if (l) l->OnConnected();
            },
            [&](protocol::Disconnected& d) {
                // Disconnect() has dropped its connection already, so this branch leaves `conn`
                // and the transport alone; they may belong to a later Connect.
                if (in.local) {
                    if (l) l->OnDisconnected(d.code, d.message);
                    return;
                }
                if (conn == Conn::Disconnected && !transport) return;  // already told
                // Rooms live in their server's memory: when nothing listens where the room was,
                // the server is gone and the seat with it.
                if (back.Reconnecting() && in.refused)
                    return GiveUp(ErrorCode::ConnectionLost,
                                  "the server that held the room is gone: " + d.message);
                // Tested before `drop`, since a failed attempt is not a new loss: the time to come
                // back keeps running from the first one.
                if (back.Reconnecting()) return AttemptFailed();
                // Only the socket's own loss can be come back from; a server that said
                // goodbye meant it.
                bool drop =
                    d.code == ErrorCode::ConnectionLost || d.code == ErrorCode::HeartbeatTimeout;
                if (drop) return Lost(d.code, d.message);
                // Dropped before the listener is told, so the queries already show the loss inside
                // OnDisconnected.
                DropConnection();
                if (l) l->OnDisconnected(d.code, d.message);
            },
            [&](protocol::JoinedLobby& j) {
                if (l) l->OnJoinedLobby(j.lobby);
            },
            [&](protocol::RoomList& r) {
                if (!l) return;
                std::vector<RoomInfo> rooms;
                rooms.reserve(r.rooms.size());
                for (protocol::ListedRoom& e : r.rooms) {
                    // Filled by position, so it depends on the field order of RoomInfo. `open` and
                    // `visible` are both bool: swapping them there would still compile here.
                    rooms.push_back(RoomInfo{std::move(e.name), e.open, e.visible, e.playerCount,
                                             e.maxPlayers, std::move(e.properties)});
                }
                l->OnRoomList(r.lobby, rooms);
            },
            [&](protocol::Failed& f) {
                // A refused rejoin ends the way back and is not reported as a failed join, since
                // the game never asked for one.
                if (f.kind == protocol::Failed::Kind::Rejoin) {
                    return GiveUp(ErrorCode::RejoinRefused, "the seat could not be taken back (" +
                                                                std::string(ErrorCodeName(f.code)) +
                                                                "): " + f.message);
                }
                // Asked before the listener check, so the redirect state is updated even when
                // nobody listens. When true, the failure is told as OnJoinRandomFailed whatever
                // its kind says.
                bool random = redirects.FailedAsRandom(f);
                if (!l) return;
                if (random)
                    l->OnJoinRandomFailed(f.code, f.message);
                else if (f.kind == protocol::Failed::Kind::CreateRoom)
                    l->OnCreateRoomFailed(f.code, f.message);
                else if (f.kind == protocol::Failed::Kind::JoinRoom)
                    l->OnJoinRoomFailed(f.code, f.message);
                else
                    l->OnJoinRandomFailed(f.code, f.message);
            },
            [&](protocol::JoinedRoom& j) {
                if (pendingLeaves > 0) return;  // left again before it arrived
                inRoom = true;
                roomName = j.name;
                roomProperties = std::move(j.properties);
                players.clear();
                for (auto& p : j.players) players.push_back(ToPlayer(std::move(p), j.actor));
                // Players() promises actor order, so the order in the notice is not relied on.
                std::sort(players.begin(), players.end(), [](const Player& a, const Player& b) {
                    return a.actorNumber < b.actorNumber;
                });
                localActor = j.actor;
                master = j.master;
                // `url` is the connection open now, after any redirect, so a drop leads back to
                // the node that holds this room. `j.seq` is where the count checked by InOrder
                // starts.
                back.Joined(url, j.name, j.actor, j.rejoinToken, j.rejoinGraceMs, j.seq);
                // Sends kept for an earlier room must not be repeated in this one.
                pending.Clear();
                redirects.Joined();
                if (l) l->OnJoinedRoom();
            },
            [&](protocol::LeftRoom&) {
                // Never goes below zero: at -1 the test `pendingLeaves == 0` would fail and the
                // notices of the next room would be dropped.
                if (pendingLeaves > 0) --pendingLeaves;
                if (l) l->OnLeftRoom();
            },
            [&](protocol::PlayerEntered& e) {
                if (!roomOk || !InOrder(e.seq, e.kType)) return;
                // Appended without sorting, so actor order holds as long as a newcomer's number is
                // higher than those present. The 0 keeps it from being marked local.
                players.push_back(ToPlayer(std::move(e.player), 0));
                if (l) l->OnPlayerEntered(players.back());
            },
            [&](protocol::PlayerLeft& e) {
                if (!roomOk || !InOrder(e.seq, e.kType)) return;
                // Copied before the erase, because a pointer into `players` would no longer show
                // the player who left. An unknown actor is still reported, with its number alone.
                Player gone;
                gone.actorNumber = e.actor;
                if (Player* p = Find(e.actor)) gone = *p;
                players.erase(
                    std::remove_if(players.begin(), players.end(),
                                   [&](const Player& p) { return p.actorNumber == e.actor; }),
                    players.end());
                if (l) l->OnPlayerLeft(gone);
            },
            [&](protocol::PlayerInactive& e) {
                if (!roomOk || !InOrder(e.seq, e.kType)) return;
                // InOrder has counted the number by now, so a notice ignored below leaves no gap
                // in the sequence.
                Player* p = Find(e.actor);
                if (!p || p->isLocal) return;  // its own drop, heard in the replay
                p->inactive = true;
                if (l) l->OnPlayerInactive(*p);
            },
            [&](protocol::PlayerActive& e) {
                if (!roomOk || !InOrder(e.seq, e.kType)) return;
                Player* p = Find(e.actor);
                if (!p || p->isLocal) return;
                p->inactive = false;
                if (l) l->OnPlayerActive(*p);
            },
            [&](protocol::MasterChanged& m) {
                if (!roomOk || !InOrder(m.seq, m.kType)) return;
                master = m.master;
                if (l) l->OnMasterChanged(MasterPlayer());
            },
            [&](protocol::RoomPropertiesChanged& c) {
                if (!roomOk || !InOrder(c.seq, c.kType)) return;
                // The echo proves that the send reached the server, so it is settled here and not
                // sent again after a drop.
                if (c.actor == localActor) pending.Echoed(Kind::Room, c.properties);
                roomProperties.Merge(c.properties);
                if (l) l->OnRoomPropertiesChanged(c.properties, c.actor);
            },
            [&](protocol::PlayerPropertiesChanged& c) {
                if (!roomOk || !InOrder(c.seq, c.kType)) return;
                if (c.actor == localActor) pending.Echoed(Kind::Player, c.properties);
                Player* p = Find(c.actor);
                // For an unknown player the changes are ignored, but the number and the echo have
                // been counted.
                if (!p) return;
                p->properties.Merge(c.properties);
                if (l) l->OnPlayerPropertiesChanged(*p, c.properties);
            },
            [&](protocol::Error& e) {
                // A refusal settles a send in place of its echo; left pending, it could be sent
                // again after a drop.
                if (e.request == protocol::SetRoomProperties::kType) pending.Refused(Kind::Room);
                if (e.request == protocol::SetPlayerProperties::kType)
                    pending.Refused(Kind::Player);
                if (l) l->OnError(e.code, e.message);
            },
            [&](protocol::Redirect& r) {
                // No further hop allowed and a new connection that cannot be opened end alike, as
                // ConnectFailed.
                auto to = redirects.Begin(r);
                if (!to || !Open(*to)) {
                    DropConnection();
                    if (l) l->OnDisconnected(ErrorCode::ConnectFailed, "redirected too often");
                }
            },
            [&](protocol::Rejoined& r) { Back(r); },
        },
        in.notice);
}

}  // namespace platform::room
