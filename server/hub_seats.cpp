// Joining and making rooms through the directory: a seat here, a new room here, or a redirect
// to the node that holds the room.
#include <algorithm>
#include <cstdio>

#include "hub.h"

namespace roomserver {

using Kind = protocol::Failed::Kind;

// Chosen anew for each request: the shared directory only while it exists and reports itself up,
// otherwise the local one.
Directory& Hub::Dir() {
    return shared_ && shared_->Up() ? *shared_ : local_;
}

// The flags are read again before each message, since handling one can change them; whatever is
// left then stays queued in its order.
void Hub::RunDeferred(Peer& p) {
    while (!p.state.waiting && !p.state.closing && !p.state.deferred.empty()) {
        // Taken off the queue before it is handled, so a message that throws is answered with
        // BadMessage once and not run again.
        std::string text = std::move(p.state.deferred.front());
        p.state.deferred.pop_front();
        try {
            Dispatch(p, text, now_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tarabel515-server: message dropped: %s\n", e.what());
            Reject(p, ErrorCode::BadMessage, "the message could not be handled", "", now_);
        }
    }
}

// Without a shared directory this does nothing.
void Hub::Publish(Realm& realm, const Room& room) {
    if (shared_) shared_->Update(KeyOf(realm), EntryOf(room));
}

void Hub::Handle(Peer& p, const protocol::JoinRoom& m) {
    if (p.state.room) return Fail(p, Kind::JoinRoom, ErrorCode::AlreadyInRoom, "already in a room");
    JoinFrom(Dir(), p, m.name, m.reservation);
}

// The callback holds its own copies of the name and reservation, because the answer may come after
// the message is gone. A lost answer is asked again of local_ directly, not through Dir(), so the
// retry cannot land on the shared directory once more.
void Hub::JoinFrom(Directory& d, Peer& p, const std::string& name, const std::string& reservation) {
    d.Join(*p.state.realm, KeyOf(*p.state.realm), name, reservation,
           Resume<Seat>(p, [this, name, reservation](Peer& p, Seat seat) {
               if (seat.lost) return JoinFrom(local_, p, name, reservation);
               if (!reservation.empty() && seat.code == ErrorCode::None)
                   metrics_.redirectsTaken.fetch_add(1, std::memory_order_relaxed);
               TakeSeat(p, seat, Kind::JoinRoom, {});
           }));
}

// Turns a directory's answer into one outcome: a refusal, a redirect, a new room or a place in a
// room here. Named and random joins both end here, so `kind` tells the client which request
// failed; `lobby` matters only when a room is made.
void Hub::TakeSeat(Peer& p, const Seat& seat, Kind kind, const Lobby& lobby) {
    switch (seat.code) {
        case ErrorCode::None:
            break;
        case ErrorCode::RoomNotFound:
            return Fail(p, kind, seat.code, "no room named \"" + seat.name + "\"");
        case ErrorCode::RoomClosed:
            return Fail(p, kind, seat.code, "the room is closed");
        case ErrorCode::RoomFull:
            return Fail(p, kind, seat.code, "the room is full");
        default:
            return Fail(p, kind, seat.code, "no match found");
    }
    // A redirected client enters no room here and keeps its lobby.
    if (seat.There()) {
        metrics_.redirectsGiven.fetch_add(1, std::memory_order_relaxed);
        Send(p, Text(protocol::Redirect{seat.url, seat.name, seat.reservation}));
        return;
    }
    if (seat.create) {
        // Two random joins met: this one makes the room, the other comes to it.
        protocol::CreateRoom m;
        m.lobby = lobby;
        // Passing `kind` on makes a failure here show up as a failed join, which is what the
        // client asked for, not as a failed create.
        return MakeRoom(p, m, seat.name.empty() ? UniqueRoomName(*p.state.realm) : seat.name, kind);
    }
    Room* room = p.state.realm->FindRoom(seat.name);
    // The directory's word is checked against the room itself, which may have changed since.
    if (!room) return Fail(p, kind, ErrorCode::RoomNotFound, "no room named \"" + seat.name + "\"");
    // Publishing before the refusal corrects the entry that sent the player here. A room both
    // closed and full is reported as closed.
    if (!room->open || room->Full()) {
        Publish(*p.state.realm, *room);
        return Fail(p, kind, room->open ? ErrorCode::RoomFull : ErrorCode::RoomClosed,
                    room->open ? "the room is full" : "the room is closed");
    }
    // Left only now that nothing can refuse the join any more, so a failed one keeps the player in
    // its lobby.
    LeaveLobby(p);
    EnterRoom(p, *room);
}

// Everything that can be refused from local state is checked before the directory is asked, so a
// bad request claims no name.
void Hub::Handle(Peer& p, const protocol::CreateRoom& m) {
    constexpr Kind kType = Kind::CreateRoom;
    Realm& realm = *p.state.realm;
    if (p.state.room) return Fail(p, kType, ErrorCode::AlreadyInRoom, "already in a room");
    if (roomCount_ >= limits_.maxRooms)
        return Fail(p, kType, ErrorCode::RoomLimit, "the server holds as many rooms as it may");
    if (!m.name.empty() && realm.FindRoom(m.name))
        return Fail(p, kType, ErrorCode::RoomNameTaken, "a room named \"" + m.name + "\" exists");
    std::string why;
    if (!WithinLimits({}, m.properties, limits_.maxRoomProperties, limits_.maxRoomPropertyBytes,
                      why))
        return Fail(p, kType, ErrorCode::PropertyLimit, why);
    if (const std::string* key = LongVisibleKey(m.lobbyProperties, m.properties))
        return Fail(p, kType, ErrorCode::LobbyPropertyTooLong, VisibleTooLong(*key));
    // Settled once, so the name claimed, the name retried after a lost answer and the name of the
    // room made are the same.
    std::string name = m.name.empty() ? UniqueRoomName(realm) : m.name;
    CreateFrom(Dir(), p, std::make_shared<const protocol::CreateRoom>(m), name);
}

void Hub::CreateFrom(Directory& d, Peer& p, std::shared_ptr<const protocol::CreateRoom> m,
                     const std::string& name) {
    EntryUpdate entry{name, m->lobby, m->open, m->visible, 1, m->maxPlayers, {}};
    for (const std::string& key : m->lobbyProperties) {
        // A lobby key with no matching property is left out of the entry.
        if (const auto* v = m->properties.Find(key)) entry.visibleProperties.Set(key, *v);
    }
    d.Create(*p.state.realm, KeyOf(*p.state.realm), entry,
             Resume<Seat>(p, [this, m, name](Peer& p, Seat seat) {
                 if (seat.lost) return CreateFrom(local_, p, m, name);
                 if (seat.code != ErrorCode::None)
                     return Fail(p, Kind::CreateRoom, ErrorCode::RoomNameTaken,
                                 "a room named \"" + name + "\" exists");
                 MakeRoom(p, *m, name);
             }));
}

void Hub::MakeRoom(Peer& p, const protocol::CreateRoom& m, const std::string& name, Kind kType) {
    Realm& realm = *p.state.realm;
    // Checked again: other connections may have made rooms while the directory answered.
    if (roomCount_ >= limits_.maxRooms) {
        if (shared_) shared_->Remove(KeyOf(realm), name, m.lobby);  // the entry it claimed
        return Fail(p, kType, ErrorCode::RoomLimit, "the server holds as many rooms as it may");
    }
    // Two requests for one name can both pass the earlier check while their answers are pending;
    // the second stops here.
    if (realm.FindRoom(name))
        return Fail(p, kType, ErrorCode::RoomNameTaken, "a room named \"" + name + "\" exists");
    Room& room = realm.AddRoom(name, m.lobby);
    // Counted after the last refusal, so the total grows only for a room really added.
    ++roomCount_;
    room.maxPlayers = m.maxPlayers;
    room.open = m.open;
    room.visible = m.visible;
    room.properties = m.properties;
    for (const std::string& k : m.lobbyProperties) {
        // Repeated keys are dropped and the first order kept: a, b, a becomes a, b.
        if (std::find(room.lobbyKeys.begin(), room.lobbyKeys.end(), k) == room.lobbyKeys.end())
            room.lobbyKeys.push_back(k);
    }
    // Runs once the properties and lobbyKeys are both filled in, and before the creator enters.
    room.RefreshVisible();
    LeaveLobby(p);
    EnterRoom(p, room);
}

}  // namespace roomserver
