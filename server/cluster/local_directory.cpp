/*
 * Answers the hub's lobby questions straight from the rooms in the realm, and turns a room into
 * the entry a lobby shows. Each query calls `done` before it returns, so nothing is queued and no
 * answer is marked lost. Listing and random joining share one budgeted walk and report its cost;
 * joining by name and creating look the name up directly. None of them seats a player or makes a
 * room: that is left to whoever receives the answer.
 */
#include "cluster/local_directory.h"

#include "cluster/entry_walk.h"
#include "platform/room/wire.h"
#include "rooms.h"

namespace roomserver {

using platform::room::wire::WireSize;

EntryUpdate EntryOf(const Room& room) {
    return EntryUpdate{room.name,
                       room.lobby->lobby,
                       room.open,
                       room.visible && !room.AllAway(),  // nobody there to meet
                       static_cast<int>(room.members.size()),
                       room.maxPlayers,
                       room.visibleProperties};
}

void LocalDirectory::List(Realm& realm, const RealmKey&, const Lobby& lobby,
                          std::shared_ptr<const Filter> filter, uint64_t budget, std::size_t max,
                          Done<Listing> done) {
    Listing out;
    if (LobbyRooms* rooms = realm.FindLobby(lobby)) {
        auto view = [](const auto& e) { return e.second; };
        out.cost =
            WalkEntries(*filter, budget, rooms->rooms, view, [&](const auto& e, uint64_t& work) {
                const Room& room = *e.second;
                if (room.AllAway()) return true;  // nobody there to meet
                out.rooms.push_back({room.name, room.open, room.visible,
                                     static_cast<int32_t>(room.members.size()), room.maxPlayers,
                                     room.visibleProperties});
                // `work` is the walk's own running cost, so each listed room brings the end of the
                // budget nearer: 40 bytes of visible properties add 100 + 40 to what the filter
                // spent.
                work += kListedRoomWork + WireSize(room.visibleProperties);
                return out.rooms.size() < max;
            });
    }
    done(std::move(out));
}

void LocalDirectory::JoinRandom(Realm& realm, const RealmKey&, const Lobby& lobby,
                                std::shared_ptr<const Filter> filter, uint64_t budget,
                                Done<Seat> done) {
    Seat seat;
    seat.code = ErrorCode::NoMatchFound;
    if (LobbyRooms* rooms = realm.FindLobby(lobby)) {
        auto view = [](const auto& e) { return e.second; };
        seat.cost =
            WalkEntries(*filter, budget, rooms->waiting, view, [&](const auto& e, uint64_t&) {
                // The first match ends the walk. Nothing here looks at `open` or at free seats, so
                // `waiting` must hold only rooms that can be joined.
                seat.code = ErrorCode::None;
                seat.name = e.second->name;
                return false;
            });
    }
    // One that meets nobody gets its room made here at once, not a failure to make it itself:
    // the next random join then finds it, and two asked together cannot both end alone.
    if (seat.code == ErrorCode::NoMatchFound && seat.cost.complete && filter->MatchesAll()) {
        // A walk cut short by the budget keeps NoMatchFound, since a room it never reached might
        // have had a seat.
        seat.code = ErrorCode::None;
        seat.create = true;  // the hub names the room
    }
    done(std::move(seat));
}

void LocalDirectory::Join(Realm& realm, const RealmKey&, const std::string& name,
                          const std::string&, Done<Seat> done) {
    Seat seat;
    seat.name = name;
    // Closed is tested before full, so a room that is both answers RoomClosed.
    Room* room = realm.FindRoom(name);
    if (!room)
        seat.code = ErrorCode::RoomNotFound;
    else if (!room->open)
        seat.code = ErrorCode::RoomClosed;
    else if (room->Full())
        seat.code = ErrorCode::RoomFull;
    done(std::move(seat));
}

void LocalDirectory::Create(Realm& realm, const RealmKey&, const EntryUpdate& entry,
                            Done<Seat> done) {
    Seat seat;
    seat.name = entry.name;
    if (realm.FindRoom(entry.name)) seat.code = ErrorCode::RoomNameTaken;
    done(std::move(seat));
}

}  // namespace roomserver
