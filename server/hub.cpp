/*
 * Drives each connection through its life in the room service. Attach registers a peer, OnText
 * meters and decodes its messages and passes them to a Handle overload, and Detach takes the peer
 * out again. A Connect message binds the peer to a realm, shared by clients with the same
 * application id and version, and later requests act on that realm's lobbies and rooms. A change
 * to a room raises its seq before the notice goes through Broadcast, so members can order what
 * they hear. Closing has two stages: Kick gives up the seat and says goodbye, but the peer stays
 * in peers_ and in its realm's count until Detach.
 */
#include "hub.h"

#include <algorithm>
#include <cstdio>

#include "filter.h"
#include "platform/room/wire.h"
#include "rejoin_token.h"

namespace roomserver {

using platform::room::wire::WireSize;
using protocol::kMaxLobbyPropertyBytes;
using Kind = protocol::Failed::Kind;

std::string Hub::VisibleTooLong(const std::string& key) {
    return "lobby-visible property \"" + key + "\" is longer than " +
           std::to_string(kMaxLobbyPropertyBytes) + " bytes";
}

Hub::Hub(Limits limits, std::vector<std::string> appIds, Metrics& metrics, std::string serverName)
    : limits_(std::move(limits)),
      appIds_(std::move(appIds)),
      metrics_(metrics),
      serverName_(std::move(serverName)),
      rng_(std::random_device{}()) {}

Hub::~Hub() = default;

// Lobbies are counted by walking the realms. The other figures are running totals, so code that
// adds or removes a room, a held seat or a kept notice must keep its total in step.
Gauges Hub::Counts() const {
    Gauges g;
    g.connections = peers_.size();
    g.rooms = roomCount_;
    g.heldSeats = heldSeats_;
    g.heldRooms = heldRooms_;
    g.keptBytes = keptBytes_;
    for (const auto& [key, realm] : realms_) g.lobbies += realm->LobbyCount();
    return g;
}

// The state starts afresh with a new id, because a callback made by Resume compares ids to tell
// this connection from an earlier one that had the same Peer address.
void Hub::Attach(Peer& p, Clock::time_point now, const Address& from) {
    p.state = PeerState{};
    p.state.id = nextPeerId_++;
    p.state.from = from;
    p.state.trusted = limits_.trusted.Has(from);
    p.state.attachedAt = p.state.lastMessage = now;
    p.state.attached = true;
    peers_.insert(&p);
    SeedBudget(p, now);
    metrics_.connectionsAccepted.fetch_add(1, std::memory_order_relaxed);
    // The peer is already in the set, so with a limit of 100 it is the 101st that is refused. It
    // still counts in peers_ until Detach.
    if (peers_.size() > limits_.maxConnections) {
        metrics_.serverFull.fetch_add(1, std::memory_order_relaxed);
        Metrics::Count(metrics_.refusals, ErrorCode::ServerFull);
        Kick(p, ErrorCode::ServerFull, "the server has no room for more connections");
    }
}

// Does Kick's work without its leaving steps: a peer that was not attached has no room or lobby
// and is not in peers_.
void Hub::RefuseFull(Peer& p) {
    metrics_.serverFull.fetch_add(1, std::memory_order_relaxed);
    Metrics::Count(metrics_.refusals, ErrorCode::ServerFull);
    Metrics::Count(metrics_.disconnects, ErrorCode::ServerFull);
    p.state.closing = true;
    Send(p, Text(protocol::Disconnected{ErrorCode::ServerFull,
                                        "the server has no room for more connections"}));
    p.Close(ErrorCode::ServerFull, "the server has no room for more connections");
}

// The deadline may pass after the peer has connected or gone; then there is nothing to do.
void Hub::ConnectDeadlinePassed(Peer& p) {
    if (!p.state.attached || p.state.connected) return;
    Kick(p, ErrorCode::ConnectTimeout, "no \"connect\" in time");
}

// A second call returns at once, since attached is already false. A peer that was kicked has left
// its room by now, so it takes the else branch and gets no held seat, even if its socket drops.
void Hub::Detach(Peer& p, Gone how, Clock::time_point now) {
    if (!p.state.attached) return;
    now_ = now;
    p.state.attached = false;
    peers_.erase(&p);
    ReturnBudget(p);
    // Cut without a goodbye: the seat waits for the player to come back.
    if (how == Gone::Dropped && p.state.room && limits_.rejoinGrace.count() > 0 &&
        MayHold(p, *p.state.room)) {
        HoldSeat(p);
    } else {
        LeaveRoom(p);
    }
    LeaveLobby(p);
    // Comes last because leaving the room and the lobby goes through p.state.realm. It gives back
    // the count taken in Connect; a peer that did not get that far has no realm.
    if (Realm* realm = p.state.realm) {
        p.state.realm = nullptr;
        --realm->peers;
        DropRealmIfUnused(realm);
    }
}

// A realm without peers can still have rooms whose seats are held, so both counts must be zero.
// The map is keyed by application id and version, hence the scan for the pointer, which dangles
// after the erase.
void Hub::DropRealmIfUnused(Realm* realm) {
    if (realm->peers != 0 || realm->RoomCount() != 0) return;
    for (auto it = realms_.begin(); it != realms_.end(); ++it) {
        if (it->second.get() == realm) {
            realms_.erase(it);
            return;
        }
    }
}

void Hub::OnText(Peer& p, std::string_view text, Clock::time_point now) {
    if (p.state.closing || !p.state.attached) return;
    now_ = now;
    metrics_.messagesIn.fetch_add(1, std::memory_order_relaxed);
    p.state.lastMessage = now;
    // Metered before decoding, so a message over the budget costs no parsing. It has still
    // refreshed lastMessage, and Reject adds a strike.
    if (!p.state.rate.Take(now, limits_.messagesPerSecond, limits_.messageBurst)) {
        metrics_.rejectedFrames.fetch_add(1, std::memory_order_relaxed);
        Reject(p, ErrorCode::RateLimited, "too many messages per second; this one was dropped", "",
               now);
        return;
    }
    // A request of this peer awaits the directory's answer, and handling this message now would
    // let it overtake that request. Its rate budget is spent on arrival all the same.
    if (p.state.waiting) {
        p.state.deferred.emplace_back(text);
        return;
    }
    // Nothing a client sends may stop the loop; parsing is written not to throw, and this is
    // the net under it.
    try {
        Dispatch(p, text, now);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarabel515-server: message dropped: %s\n", e.what());
        Reject(p, ErrorCode::BadMessage, "the message could not be handled", "", now);
    }
}

void Hub::Dispatch(Peer& p, std::string_view text, Clock::time_point now) {
    auto r = protocol::DecodeRequest(text, limits_.maxMessageKeys);
    if (!r.message) {
        if (r.code == ErrorCode::MalformedJson)
            metrics_.rejectedFrames.fetch_add(1, std::memory_order_relaxed);
        Reject(p, r.code, r.error, r.type, now);
        return;
    }
    // Past this check a handler may use p.state.realm without a null test, because Connect sets
    // connected and realm together.
    if (!p.state.connected && !std::holds_alternative<protocol::Connect>(*r.message)) {
        Reject(p, ErrorCode::NotConnected, "send \"connect\" first", r.type, now);
        return;
    }
    // The reference is mutable so that the two property handlers can move the changes into their
    // notice.
    std::visit([&](auto& m) { Handle(p, m); }, *r.message);
}

// Draws on the same rate meter as text messages. A pong does not refresh lastMessage, so a client
// that merely answers pings still runs into the idle limit.
void Hub::OnControlFrame(Peer& p, Clock::time_point now, bool clientPing) {
    if (p.state.closing || !p.state.attached) return;
    if (clientPing) p.state.lastMessage = now;
    if (!p.state.rate.Take(now, limits_.messagesPerSecond, limits_.messageBurst)) {
        metrics_.rejectedFrames.fetch_add(1, std::memory_order_relaxed);
        Reject(p, ErrorCode::RateLimited, "too many pings per second", "", now);
    }
}

// Takes nothing from the rate meter; the price is a strike, so enough of these frames within
// strikeWindow end the connection.
void Hub::OnRejectedFrame(Peer& p, const std::string& why, Clock::time_point now) {
    if (p.state.closing || !p.state.attached) return;
    metrics_.messagesIn.fetch_add(1, std::memory_order_relaxed);
    metrics_.rejectedFrames.fetch_add(1, std::memory_order_relaxed);
    p.state.lastMessage = now;
    Reject(p, ErrorCode::FrameRejected, why, "", now);
}

void Hub::Sweep(Clock::time_point now) {
    // Late peers are gathered first and kicked afterwards, so a Close that leads back into Detach
    // cannot erase from peers_ during the walk.
    std::vector<Peer*> late;
    for (Peer* p : peers_) {
        if (!p->state.closing && now - p->state.lastMessage > limits_.idleTimeout)
            late.push_back(p);
    }
    for (Peer* p : late) Kick(*p, ErrorCode::IdleTimeout, "nothing received for too long");
    // An address whose budget has filled again is like one never seen.
    for (auto it = budgets_.begin(); it != budgets_.end();) {
        if (it->second.Peek(now, limits_.messagesPerSecond, limits_.messageBurst) >=
            limits_.messageBurst)
            it = budgets_.erase(it);
        else
            ++it;
    }
}

void Hub::Shutdown() {
    // Each player hears that the server stops, never that the other player left: a close
    // made by the shutdown is no leave, and the game must not hand the seat to the computer.
    stopping_ = true;
    // A copy, since peers_ may shrink while the peers are being closed.
    std::vector<Peer*> all(peers_.begin(), peers_.end());
    for (Peer* p : all) Kick(*p, ErrorCode::ServerShutdown, "the server is shutting down");
}

// Changes none of the hub's books: the peers stay registered until Detach is called for them.
void Hub::CutAll() {
    std::vector<Peer*> all(peers_.begin(), peers_.end());
    for (Peer* p : all) p->Cut();
}

// --- replies ---

void Hub::Send(Peer& p, const SharedText& text) {
    metrics_.messagesOut.fetch_add(1, std::memory_order_relaxed);
    p.Send(text);
}

void Hub::Broadcast(Room& room, const SharedText& text) {
    for (Member& m : room.members) {
        // A held seat has no peer to send to; the Keep below stores the notice for its return.
        if (m.peer) Send(*m.peer, text);
    }
    Keep(room, text);
}

// The error goes out before the strike, so the client reads the cause ahead of a possible
// Disconnected. That strike can kick the peer, which takes it out of its room and may destroy the
// room, so a caller must not use its Room pointer afterwards.
void Hub::Reject(Peer& p, ErrorCode code, const std::string& message, const std::string& request,
                 Clock::time_point now) {
    Metrics::Count(metrics_.errors, code);
    Metrics::Count(metrics_.refusals, code);
    Send(p, Text(protocol::Error{code, message, request}));
    Strike(p, now);
}

// The window opens at the first strike and does not slide. With maxStrikes 3 and a window of 10 s,
// strikes at 0, 4 and 9 s disconnect the peer, while with strikes at 0, 4 and 11 s the last opens
// a new window and counts as 1.
void Hub::Strike(Peer& p, Clock::time_point now) {
    metrics_.strikes.fetch_add(1, std::memory_order_relaxed);
    PeerState& s = p.state;
    if (s.strikes == 0 || now - s.firstStrike > limits_.strikeWindow) {
        s.strikes = 0;
        s.firstStrike = now;
    }
    if (++s.strikes >= limits_.maxStrikes)
        Kick(p, ErrorCode::TooManyErrors, "too many errors in a short time");
}

void Hub::Fail(Peer& p, Kind kind, ErrorCode code, const std::string& message) {
    Metrics::Count(metrics_.failures, code);
    Metrics::Count(metrics_.refusals, code);
    Send(p, Text(protocol::Failed{kind, code, message}));
    // Full rooms, taken names and no match are races any client meets; these are not.
    bool breach = code == ErrorCode::PropertyLimit || code == ErrorCode::LobbyPropertyTooLong ||
                  code == ErrorCode::InvalidFilter || code == ErrorCode::AlreadyInRoom ||
                  code == ErrorCode::RejoinRefused;
    // Uses now_ because a failure can also come from a directory's answer, outside any message.
    if (breach) Strike(p, now_);
}

// The result points into `properties`, so it is valid only while that table stays unchanged. A
// value of exactly kMaxLobbyPropertyBytes passes.
const std::string* Hub::LongVisibleKey(const std::vector<std::string>& lobbyKeys,
                                       const PropertyTable& properties) const {
    for (const auto& e : properties) {
        if (WireSize(e.value) <= kMaxLobbyPropertyBytes) continue;
        if (std::find(lobbyKeys.begin(), lobbyKeys.end(), e.key) != lobbyKeys.end()) return &e.key;
    }
    return nullptr;
}

void Hub::Kick(Peer& p, ErrorCode code, const std::string& message) {
    if (p.state.closing) return;
    // Set before anything else, so a nested Kick returns at once and frames that still arrive are
    // ignored.
    p.state.closing = true;
    // Left here and not in Detach, so the seat is given up instead of held. Being out of the
    // members, the peer is not sent its own PlayerLeft.
    LeaveRoom(p);
    LeaveLobby(p);
    Metrics::Count(metrics_.disconnects, code);
    Send(p, Text(protocol::Disconnected{code, message}));
    p.Close(code, message);
}

// --- rooms ---

void Hub::EnterRoom(Peer& p, Room& room) {
    Member member;
    member.actor = room.nextActor++;
    member.peer = &p;
    bool holds = limits_.rejoinGrace.count() > 0;
    if (holds) member.token = NewRejoinToken();
    if (room.members.empty()) room.master = member.actor;
    // Records that the room has had two players, which MayHold asks for. RemoveMember does not
    // clear it.
    if (!room.members.empty()) room.paired = true;
    // The others are told before the newcomer joins the list, so it does not hear of its own
    // entry. If seq was 7, they get PlayerEntered with 8 and the newcomer gets JoinedRoom with 8,
    // a snapshot that the notice numbered 9 continues.
    ++room.seq;
    if (!room.members.empty())
        Broadcast(room, Text(protocol::PlayerEntered{room.seq, {member.actor, member.properties}}));
    room.members.push_back(std::move(member));
    p.state.room = &room;
    p.state.actor = room.members.back().actor;
    p.state.realm->UpdateWaiting(room);

    protocol::JoinedRoom joined{.seq = room.seq,
                                .actor = p.state.actor,
                                .master = room.master,
                                .name = room.name,
                                .open = room.open,
                                .visible = room.visible,
                                .maxPlayers = room.maxPlayers,
                                .lobby = room.lobby->lobby,
                                .lobbyProperties = room.lobbyKeys,
                                .properties = room.properties,
                                .players = {},
                                .rejoinToken = {},
                                .rejoinGraceMs = 0};
    joined.players.reserve(room.members.size());
    for (const Member& m : room.members)
        joined.players.push_back({m.actor, m.properties, m.Held()});
    if (holds) {
        // The token goes to the seat's owner alone; the players list above carries no tokens.
        joined.rejoinToken = room.members.back().token;
        joined.rejoinGraceMs = limits_.rejoinGrace.count();
    }
    Send(p, Text(joined));
    Publish(*p.state.realm, room);
}

void Hub::LeaveRoom(Peer& p) {
    Room* room = p.state.room;
    if (!room) return;
    int32_t actor = p.state.actor;
    // Cleared first, because RemoveMember may destroy the room and leave these fields pointing at
    // nothing.
    p.state.room = nullptr;
    p.state.actor = 0;
    RemoveMember(*p.state.realm, *room, actor);
}

// Finds the member by actor and not by peer, so it also works for a held seat. When the last
// member goes the room is destroyed, so callers must not touch `room` after this returns.
void Hub::RemoveMember(Realm& realm, Room& room, int32_t actor) {
    auto& ms = room.members;
    ms.erase(
        std::remove_if(ms.begin(), ms.end(), [&](const Member& m) { return m.actor == actor; }),
        ms.end());
    if (ms.empty()) {
        // The directory entry and the backlog are dropped while the room still exists, since both
        // steps read it. After RemoveRoom neither `room` nor `ms` may be used.
        if (shared_) shared_->Remove(KeyOf(realm), room.name, room.lobby->lobby);
        DropBacklog(room);
        realm.RemoveRoom(room);
        --roomCount_;
        return;
    }
    if (stopping_) return;
    ++room.seq;
    Broadcast(room, Text(protocol::PlayerLeft{room.seq, actor}));
    if (room.master == actor) {
        // EnterRoom appends and the erase keeps order, so the role passes to the front of the
        // list. If actor 1 leaves members 1, 2, 3 at seq 10, PlayerLeft carries 11 and
        // MasterChanged, naming 2, carries 12.
        room.master = ms.front().actor;
        ++room.seq;
        Broadcast(room, Text(protocol::MasterChanged{room.seq, room.master}));
    }
    realm.UpdateWaiting(room);
    Publish(realm, room);
}

void Hub::LeaveLobby(Peer& p) {
    if (!p.state.lobby) return;
    LobbyRooms* lobby = p.state.lobby;
    p.state.lobby = nullptr;
    p.state.realm->LeaveLobby(*lobby);
}

std::string Hub::UniqueRoomName(Realm& realm) {
    static const char* hex = "0123456789abcdef";
    std::string name;
    for (int attempt = 0; attempt < 64; ++attempt) {
        uint64_t bits = rng_();
        name = "room-";
        // Each digit takes the lowest four bits left, so bits ending in hex 3a give a name
        // starting "room-a3". Twelve digits use 48 of the 64 bits.
        for (int i = 0; i < 12; ++i, bits >>= 4) name += hex[bits & 15];
        if (!realm.FindRoom(name)) break;
    }
    return name;
}

// Works out the size the table would have after a merge without changing it, so a refusal leaves
// nothing to undo. Reaching a limit exactly is allowed, and `why` is written only on failure.
bool Hub::WithinLimits(const PropertyTable& current, const PropertyTable& changes,
                       std::size_t maxKeys, std::size_t maxBytes, std::string& why) const {
    std::size_t keys = current.Size();
    std::size_t bytes = WireSize(current);
    for (const auto& e : changes) {
        if (const auto* old = current.Find(e.key)) {
            // A replaced value gives back its old share first: in a table of 50 bytes, key "ab"
            // going from a 4-byte to a 9-byte value makes 50 - 6 + 11 = 55, with the key count
            // unchanged.
            bytes -= e.key.size() + WireSize(*old);
        } else {
            ++keys;
        }
        bytes += e.key.size() + WireSize(e.value);
    }
    if (keys > maxKeys) {
        why = "more than " + std::to_string(maxKeys) + " properties";
        return false;
    }
    if (bytes > maxBytes) {
        why = "properties larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

// --- operations ---

void Hub::Handle(Peer& p, const protocol::Connect& m) {
    if (p.state.connected) {
        Reject(p, ErrorCode::AlreadyConnected, "already connected", m.kType, now_);
        return;
    }
    if (std::find(appIds_.begin(), appIds_.end(), m.appId) == appIds_.end()) {
        Kick(p, ErrorCode::UnknownApp, "unknown application id \"" + m.appId + "\"");
        return;
    }
    if (m.appVersion.empty()) {
        Kick(p, ErrorCode::UnknownApp, "an application version is needed");
        return;
    }
    // Reached only after the id and version have passed, so a refused client creates no realm.
    // Indexing inserts an empty pointer for a new pair, which the next lines fill.
    auto& realm = realms_[{m.appId, m.appVersion}];
    if (!realm) {
        realm = std::make_unique<Realm>();
        realm->appId = m.appId;
        realm->appVersion = m.appVersion;
    }
    // Keeps the realm alive while this peer is attached; Detach gives the count back.
    ++realm->peers;
    p.state.realm = realm.get();
    p.state.connected = true;
    protocol::ServerLimits told{limits_.maxFrameBytes, limits_.messagesPerSecond,
                                limits_.messageBurst, limits_.heartbeat.count()};
    Send(p, Text(protocol::Connected{serverName_, told}));
}

void Hub::Handle(Peer& p, const protocol::JoinLobby& m) {
    if (p.state.room) {
        Reject(p, ErrorCode::AlreadyInRoom, "leave the room before joining a lobby", m.kType, now_);
        return;
    }
    // A peer is in one lobby at most, so the old one is left first, even when it is the same one.
    LeaveLobby(p);
    p.state.lobby = &p.state.realm->JoinLobby(m.lobby);
    Send(p, Text(protocol::JoinedLobby{m.lobby}));
}

void Hub::Handle(Peer& p, const protocol::LeaveRoom&) {
    // Does nothing outside a room, yet LeftRoom is still sent, so a repeated request gets the same
    // answer.
    LeaveRoom(p);
    Send(p, Text(protocol::LeftRoom{}));
}

void Hub::Handle(Peer& p, protocol::SetRoomProperties& m) {
    Room* room = p.state.room;
    if (!room) {
        Reject(p, ErrorCode::NotInRoom, "not in a room", m.kType, now_);
        return;
    }
    std::string why;
    // Both checks come before Merge, so a request is applied whole or not at all.
    if (!WithinLimits(room->properties, m.properties, limits_.maxRoomProperties,
                      limits_.maxRoomPropertyBytes, why)) {
        Reject(p, ErrorCode::PropertyLimit, why, m.kType, now_);
        return;
    }
    if (const std::string* key = LongVisibleKey(room->lobbyKeys, m.properties)) {
        Reject(p, ErrorCode::LobbyPropertyTooLong, VisibleTooLong(*key), m.kType, now_);
        return;
    }
    room->properties.Merge(m.properties);
    // Must run before the changes are moved into the notice below. One lobby-visible key is enough
    // to refresh and publish the room, so the loop stops at the first.
    for (const auto& e : m.properties) {
        if (std::find(room->lobbyKeys.begin(), room->lobbyKeys.end(), e.key) !=
            room->lobbyKeys.end()) {
            room->RefreshVisible();
            Publish(*p.state.realm, *room);
            break;
        }
    }
    // The sender is among the members and gets this notice too, as its confirmation.
    ++room->seq;
    Broadcast(*room, Text(protocol::RoomPropertiesChanged{room->seq, p.state.actor,
                                                          std::move(m.properties)}));
}

void Hub::Handle(Peer& p, protocol::SetPlayerProperties& m) {
    Room* room = p.state.room;
    Member* me = room ? room->FindMember(p.state.actor) : nullptr;
    if (!me) {
        Reject(p, ErrorCode::NotInRoom, "not in a room", m.kType, now_);
        return;
    }
    std::string why;
    if (!WithinLimits(me->properties, m.properties, limits_.maxPlayerProperties,
                      limits_.maxPlayerPropertyBytes, why)) {
        Reject(p, ErrorCode::PropertyLimit, why, m.kType, now_);
        return;
    }
    // Unlike room properties, these are not published to the directory; only the room's members
    // hear of them.
    me->properties.Merge(m.properties);
    ++room->seq;
    Broadcast(*room, Text(protocol::PlayerPropertiesChanged{room->seq, p.state.actor,
                                                            std::move(m.properties)}));
}

void Hub::Handle(Peer& p, const protocol::Disconnect&) {
    // Kick leaves the room at once, so a client that says goodbye gets no rejoin grace.
    Kick(p, ErrorCode::ClientDisconnect, "goodbye");
}

}  // namespace roomserver
