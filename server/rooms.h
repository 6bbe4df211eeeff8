#pragma once
// Rooms and lobbies of one realm: the players of one application id and version, who meet
// only each other. Plain bookkeeping; who may do what is decided by the hub.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "address.h"
#include "backlog.h"
#include "platform/room/lobby.h"
#include "platform/room/value.h"

namespace roomserver {

using platform::room::Lobby;
using platform::room::PropertyTable;

class Peer;
struct LobbyRooms;

struct Member {
    int32_t actor = 0;
    Peer* peer = nullptr;  // null while the seat is held for a dropped connection
    PropertyTable properties;
    std::string token;  // takes the seat back once; never logged
    // The token a rejoin spent, still good until `token` has been used: the answer that
    // carried `token` may have died with the connection before the client read it.
    std::string spentToken;
    uint64_t holdId = 0;  // the seat's current hold, 0 when it is not held
    Address heldFrom{};   // the address the hold counts against
    bool heldCounted = false;

    bool Held() const { return holdId != 0; }
};

struct Room {
    std::string name;
    LobbyRooms* lobby = nullptr;
    uint64_t order = 0;  // creation order: lists and random joins take older rooms first
    int maxPlayers = 2;
    bool open = true, visible = true;
    PropertyTable properties;
    std::vector<std::string> lobbyKeys;  // the keys a room list shows and a filter sees
    PropertyTable visibleProperties;     // those keys' current values
    std::vector<Member> members;         // in actor order
    int32_t nextActor = 1;               // actor numbers are never reused within a room
    int32_t master = 0;
    uint64_t seq = 0;             // counts the room's notices, in delivery order
    Backlog recent;               // the latest notices, oldest first
    std::size_t recentBytes = 0;  // what they cost, as the hub counts it
    int heldSeats = 0;
    bool paired = false;  // has had two players at once: only then is a dropped seat held

    bool Full() const { return static_cast<int>(members.size()) >= maxPlayers; }
    // A room with a held seat is not offered to random joins: nobody would meet its player.
    bool Waiting() const { return open && visible && !Full() && heldSeats == 0; }
    // Every player is away: the room is not listed either.
    bool AllAway() const {
        return !members.empty() && heldSeats == static_cast<int>(members.size());
    }
    Member* FindMember(int32_t actor);
    void RefreshVisible();
};

struct LobbyRooms {
    Lobby lobby;
    std::map<uint64_t, Room*> rooms;    // every room of the lobby, oldest first
    std::map<uint64_t, Room*> waiting;  // open, visible and not full, oldest first
    std::size_t members = 0;            // connections that joined this lobby
};

class Realm {
  public:
    Room* FindRoom(const std::string& name);
    // The name must be free; the room starts empty.
    Room& AddRoom(std::string name, const Lobby& lobby);
    void RemoveRoom(Room& room);
    // Call after a change of members, open or visible.
    void UpdateWaiting(Room& room);

    LobbyRooms& JoinLobby(const Lobby& lobby);
    void LeaveLobby(LobbyRooms& lobby);
    LobbyRooms* FindLobby(const Lobby& lobby);

    std::size_t RoomCount() const { return rooms_.size(); }
    std::size_t LobbyCount() const { return lobbies_.size(); }
    std::size_t peers = 0;  // connections of this realm
    std::string appId, appVersion;

  private:
    LobbyRooms& GetLobby(const Lobby& lobby);
    void DropLobbyIfUnused(LobbyRooms& lobby);

    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    std::map<Lobby, std::unique_ptr<LobbyRooms>> lobbies_;
    uint64_t nextOrder_ = 1;
};

}  // namespace roomserver
