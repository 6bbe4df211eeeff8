// Room lists and random joins: the walks over a lobby's rooms with a filter, paid for from the
// connection's rate budget by the work they do.
#include "filter.h"
#include "hub.h"
#include "platform/room/wire.h"

namespace roomserver {

using platform::room::wire::WireSize;

namespace {

// What listing one room adds to a walk's work, besides its visible bytes: building its part of
// the reply costs about as much as a short filter on it.
constexpr uint64_t kListedRoomWork = 100;

}  // namespace

template <class Rooms, class Visit>
bool Hub::Walk(Peer& p, const Filter& filter, const Rooms& rooms, Visit visit) {
    // The message itself took one token; the walk may spend what is left, at most the burst.
    double perToken = limits_.filterWorkPerMessage;
    auto budget = static_cast<uint64_t>((1 + p.state.rate.Available()) * perToken);
    uint64_t work = 0, visited = 0;
    bool complete = true;
    for (const auto& [order, room] : rooms) {
        if (work >= budget) {
            complete = false;
            break;
        }
        ++visited;
        work += 1;
        if (!room->visible) continue;
        if (filter.Matches(room->visibleProperties, work) && !visit(*room, work)) break;
    }
    double extra = static_cast<double>(work) / perToken - 1;
    if (extra > 0) p.state.rate.Charge(extra);
    metrics_.filterWork.fetch_add(work, std::memory_order_relaxed);
    metrics_.filterRooms.fetch_add(visited, std::memory_order_relaxed);
    return complete;
}

void Hub::Handle(Peer& p, const protocol::GetRoomList& m) {
    FilterError fe;
    auto filter = Filter::Parse(m.filter, fe, limits_.filter);
    if (!filter) {
        Reject(p, ErrorCode::InvalidFilter, "filter: " + fe.ToString(), m.kType, now_);
        return;
    }
    protocol::RoomList list{m.lobby, {}, false};
    bool complete = true;
    if (LobbyRooms* lobby = p.state.realm->FindLobby(m.lobby)) {
        complete = Walk(p, *filter, lobby->rooms, [&](const Room& room, uint64_t& work) {
            list.rooms.push_back({room.name, room.open, room.visible,
                                  static_cast<int32_t>(room.members.size()), room.maxPlayers,
                                  room.visibleProperties});
            work += kListedRoomWork + WireSize(room.visibleProperties);  // the reply's share
            return list.rooms.size() < limits_.maxRoomsListed;
        });
    }
    if (!complete) metrics_.partialLists.fetch_add(1, std::memory_order_relaxed);
    list.partial = !complete;
    Send(p, Text(list));
}

void Hub::Handle(Peer& p, const protocol::JoinRandomRoom& m) {
    constexpr auto kType = protocol::Failed::Kind::JoinRandom;
    if (p.state.room) return Fail(p, kType, ErrorCode::AlreadyInRoom, "already in a room");
    FilterError fe;
    auto filter = Filter::Parse(m.filter, fe, limits_.filter);
    if (!filter) return Fail(p, kType, ErrorCode::InvalidFilter, "filter: " + fe.ToString());
    Room* found = nullptr;
    bool complete = true;
    if (LobbyRooms* lobby = p.state.realm->FindLobby(m.lobby)) {
        complete = Walk(p, *filter, lobby->waiting, [&](Room& room, uint64_t&) {
            found = &room;
            return false;
        });
    }
    if (found) {
        LeaveLobby(p);
        EnterRoom(p, *found);
    } else if (!complete) {
        Fail(p, kType, ErrorCode::RateLimited,
             "the filter costs more than this connection may "
             "spend now; try again later");
    } else {
        Fail(p, kType, ErrorCode::NoMatchFound, "no match found");
    }
}

}  // namespace roomserver
