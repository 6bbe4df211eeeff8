#pragma once
// Where the hub finds rooms: lobby entries, room lookup and seat taking. On one node the
// directory is the hub's own realm (LocalDirectory); in a cluster it is shared by every node
// (RedisDirectory), each room living on the node that made it.
//
// Every answer comes through a callback on the hub's loop thread: at once for the local
// directory, after a round trip for a shared one. A shared directory that cannot reach its
// store answers `lost`, and the hub asks the local one instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filter.h"
#include "platform/room/codes.h"
#include "platform/room/lobby.h"
#include "platform/room/protocol_notices.h"

namespace roomserver {

class Realm;
struct Room;
using platform::room::ErrorCode;
using platform::room::Lobby;

// The players of one application id and version, who meet only each other.
struct RealmKey {
    std::string appId, appVersion;
};

// What a walk over lobby entries spent, in filter work units (see the room protocol's limits).
struct WalkCost {
    uint64_t work = 0, visited = 0;
    bool complete = true;  // false: the budget ran out before every entry was seen
};

// A room list's answer.
struct Listing {
    std::vector<platform::room::protocol::ListedRoom> rooms;
    WalkCost cost;
    bool lost = false;
};

// Where a join ends. `code` None: a seat, here (enter room `name` of this node) or there (send
// the client to `url` with `reservation`). For a random join that found no free seat `create`
// asks this node to make room `name` for the client (empty: a name of the hub's choosing); a
// shared directory has entered that room already, so the next random join on any node finds
// it, and the hub takes the entry out again when it does not make the room.
struct Seat {
    ErrorCode code = ErrorCode::None;  // RoomNotFound, RoomClosed, RoomFull or NoMatchFound
    std::string name;
    std::string url, reservation;  // set: the room is on another node
    bool create = false;
    WalkCost cost;
    bool lost = false;

    bool There() const { return !url.empty(); }
};

// A room's lobby entry as this node publishes it.
struct EntryUpdate {
    std::string name;
    Lobby lobby;
    bool open = true, visible = true;
    int players = 0, maxPlayers = 2;
    platform::room::PropertyTable visibleProperties;
    bool operator==(const EntryUpdate&) const = default;
};

class Directory {
  public:
    template <class T>
    using Done = std::function<void(T)>;

    virtual ~Directory() = default;

    // Rooms of a lobby, oldest first, that match `filter`, at most `max`, within `budget`.
    virtual void List(Realm& realm, const RealmKey& key, const Lobby& lobby,
                      std::shared_ptr<const Filter> filter, uint64_t budget, std::size_t max,
                      Done<Listing> done) = 0;
    // The oldest open, visible room with a free seat that matches `filter`.
    virtual void JoinRandom(Realm& realm, const RealmKey& key, const Lobby& lobby,
                            std::shared_ptr<const Filter> filter, uint64_t budget,
                            Done<Seat> done) = 0;
    // Room `name`; `reservation` redeems a seat that another node kept for this client.
    virtual void Join(Realm& realm, const RealmKey& key, const std::string& name,
                      const std::string& reservation, Done<Seat> done) = 0;
    // Claims a room name for a new room of this node, its creator seated: code RoomNameTaken
    // when some node holds a room of that name.
    virtual void Create(Realm& realm, const RealmKey& key, const EntryUpdate& entry,
                        Done<Seat> done) = 0;
    // The room's members, open or visible flags or lobby-visible properties changed.
    virtual void Update(const RealmKey& key, const EntryUpdate& entry) = 0;
    // The room is gone.
    virtual void Remove(const RealmKey& key, const std::string& name, const Lobby& lobby) = 0;
    // False while a shared directory cannot reach its store: the hub then serves from its own
    // rooms alone.
    virtual bool Up() const = 0;
};

// The entry a room shows now.
EntryUpdate EntryOf(const Room& room);

}  // namespace roomserver
