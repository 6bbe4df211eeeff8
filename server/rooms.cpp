/*
 * Keeps one realm's rooms and lobbies, with the indexes that listing and matching read. rooms_ and
 * lobbies_ own the objects; a lobby's two maps hold plain pointers to the same rooms. A lobby
 * appears on first use and goes when it has neither members nor rooms, so a reference to it may be
 * dead after RemoveRoom or LeaveLobby.
 */
#include "rooms.h"

namespace roomserver {

Member* Room::FindMember(int32_t actor) {
    for (Member& m : members) {
        if (m.actor == actor) return &m;
    }
    return nullptr;
}

void Room::RefreshVisible() {
    // Cleared first, so that a property since removed disappears here too.
    visibleProperties.Clear();
    for (const std::string& key : lobbyKeys) {
        if (const auto* v = properties.Find(key)) visibleProperties.Set(key, *v);
    }
}

Room* Realm::FindRoom(const std::string& name) {
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : it->second.get();
}

Room& Realm::AddRoom(std::string name, const Lobby& lobby) {
    auto room = std::make_unique<Room>();
    Room& r = *room;
    r.name = name;
    r.order = nextOrder_++;
    r.lobby = &GetLobby(lobby);
    // Not entered in `waiting` yet: the caller sets the room up, then calls UpdateWaiting.
    r.lobby->rooms.emplace(r.order, &r);
    rooms_.emplace(std::move(name), std::move(room));
    return r;
}

void Realm::RemoveRoom(Room& room) {
    LobbyRooms& lobby = *room.lobby;
    // The plain pointers go before the room they point to.
    lobby.rooms.erase(room.order);
    lobby.waiting.erase(room.order);
    rooms_.erase(room.name);  // destroys the room
    DropLobbyIfUnused(lobby);
}

void Realm::UpdateWaiting(Room& room) {
    if (room.Waiting()) {
        // Does nothing when the room is already listed.
        room.lobby->waiting.emplace(room.order, &room);
    } else {
        room.lobby->waiting.erase(room.order);
    }
}

LobbyRooms& Realm::JoinLobby(const Lobby& lobby) {
    LobbyRooms& l = GetLobby(lobby);
    ++l.members;
    return l;
}

void Realm::LeaveLobby(LobbyRooms& lobby) {
    if (lobby.members > 0) --lobby.members;
    DropLobbyIfUnused(lobby);
}

LobbyRooms* Realm::FindLobby(const Lobby& lobby) {
    auto it = lobbies_.find(lobby);
    return it == lobbies_.end() ? nullptr : it->second.get();
}

LobbyRooms& Realm::GetLobby(const Lobby& lobby) {
    auto& slot = lobbies_[lobby];
    if (!slot) {
        slot = std::make_unique<LobbyRooms>();
        slot->lobby = lobby;
    }
    return *slot;
}

void Realm::DropLobbyIfUnused(LobbyRooms& lobby) {
    if (lobby.members != 0 || !lobby.rooms.empty()) return;
    Lobby key = lobby.lobby;  // a copy: erasing destroys `lobby`
    lobbies_.erase(key);
}

}  // namespace roomserver
