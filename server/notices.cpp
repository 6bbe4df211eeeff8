/*
 * Turns room, lobby and error state into the JSON text frames that clients read. A frame starts
 * from Head, or from RoomHead when it carries a place in a room's sequence, takes its own fields
 * and ends in Text. The builders only read what they are given and keep no state of their own, so
 * a frame is a snapshot: change the room first, then build its notice.
 */
#include "notices.h"

#include "platform/room/wire.h"

namespace roomserver::notice {

namespace {

namespace wire = platform::room::wire;
using Json = wire::Json;

// The string is const because several peers may hold the same frame in their queues; nobody may
// alter it once it is built.
SharedText Text(const Json& json) {
    return std::make_shared<const std::string>(wire::Dump(json));
}

Json Head(const char* type) {
    return Json{{"type", type}};
}

// The number is read here, not advanced: with room.seq at 7 the frame says 7. The caller has to
// move the counter on before building a new notice.
Json RoomHead(const char* type, const Room& room) {
    Json j = Head(type);
    j["seq"] = room.seq;
    return j;
}

}  // namespace

SharedText Connected(const std::string& server, const Limits& limits) {
    Json j = Head("connected");
    j["server"] = server;
    j["limits"] = Json{{"maxFrameBytes", limits.maxFrameBytes},
                       {"messagesPerSecond", limits.messagesPerSecond},
                       {"messageBurst", limits.messageBurst},
                       {"heartbeatMs", limits.heartbeat.count()}};
    return Text(j);
}

SharedText JoinedLobby(const Lobby& lobby) {
    Json j = Head("joined_lobby");
    j["lobby"] = wire::Encode(lobby);
    return Text(j);
}

// Rooms appear in the order given, so sorting and filtering are the caller's job. The pointers
// must not be null.
SharedText RoomList(const Lobby& lobby, const std::vector<const Room*>& rooms, bool partial) {
    // An explicit array, so that a lobby without rooms sends an empty list and not null.
    Json list = Json::array();
    for (const Room* r : rooms) {
        // Only visibleProperties goes out, never the full table: a property outside the room's
        // lobby keys stays unknown to the lobby. The player count includes seats held for dropped
        // connections, since those are still members.
        list.push_back(Json{{"name", r->name},
                            {"open", r->open},
                            {"visible", r->visible},
                            {"playerCount", r->members.size()},
                            {"maxPlayers", r->maxPlayers},
                            {"properties", wire::Encode(r->visibleProperties)}});
    }
    Json j = Head("room_list");
    j["lobby"] = wire::Encode(lobby);
    j["rooms"] = std::move(list);
    // Sent only when true; a client reads a missing field as a complete list.
    if (partial) j["partial"] = true;
    return Text(j);
}

// `type` becomes the frame's type unchanged, so it must be one of the names the client knows.
SharedText Failed(const char* type, ErrorCode code, const std::string& message) {
    Json j = Head(type);
    j["code"] = static_cast<int32_t>(code);
    j["message"] = message;
    return Text(j);
}

SharedText Error(ErrorCode code, const std::string& message, const std::string& request) {
    Json j = Head("error");
    j["code"] = static_cast<int32_t>(code);
    j["message"] = message;
    // Left out when there is no request to name.
    if (!request.empty()) j["request"] = request;
    return Text(j);
}

SharedText Disconnected(ErrorCode code, const std::string& message) {
    Json j = Head("disconnected");
    j["code"] = static_cast<int32_t>(code);
    j["message"] = message;
    return Text(j);
}

// Gives the newcomer the whole room at once; later notices carry changes only, and `seq` tells
// where they carry on. room.lobby must be set, as AddRoom does. Member tokens are not put in the
// list, since each one is the key to somebody's seat.
SharedText JoinedRoom(const Room& room, int32_t actor) {
    Json keys = Json::array();
    for (const auto& k : room.lobbyKeys) keys.push_back(k);
    Json players = Json::array();
    for (const Member& m : room.members)
        players.push_back(Json{{"actor", m.actor}, {"properties", wire::Encode(m.properties)}});
    Json j = RoomHead("joined_room", room);
    j["actor"] = actor;
    j["master"] = room.master;
    j["room"] = Json{{"name", room.name},
                     {"open", room.open},
                     {"visible", room.visible},
                     {"maxPlayers", room.maxPlayers},
                     {"lobby", wire::Encode(room.lobby->lobby)},
                     {"lobbyProperties", std::move(keys)},
                     {"properties", wire::Encode(room.properties)}};
    j["players"] = std::move(players);
    return Text(j);
}

SharedText LeftRoom() {
    return Text(Head("left_room"));
}

SharedText PlayerEntered(const Room& room, const Member& member) {
    Json j = RoomHead("player_entered", room);
    j["actor"] = member.actor;
    j["properties"] = wire::Encode(member.properties);
    return Text(j);
}

// Takes the number and not the Member, so it can be built after the member has been erased.
SharedText PlayerLeft(const Room& room, int32_t actor) {
    Json j = RoomHead("player_left", room);
    j["actor"] = actor;
    return Text(j);
}

// Reads room.master, so the new master must be stored before the call.
SharedText MasterChanged(const Room& room) {
    Json j = RoomHead("master_changed", room);
    j["master"] = room.master;
    return Text(j);
}

// Carries just the entries in `changes`, not the room's whole table.
SharedText RoomPropertiesChanged(const Room& room, int32_t actor, const PropertyTable& changes) {
    Json j = RoomHead("room_properties_changed", room);
    j["actor"] = actor;
    j["properties"] = wire::Encode(changes);
    return Text(j);
}

SharedText PlayerPropertiesChanged(const Room& room, int32_t actor, const PropertyTable& changes) {
    Json j = RoomHead("player_properties_changed", room);
    j["actor"] = actor;
    j["properties"] = wire::Encode(changes);
    return Text(j);
}

}  // namespace roomserver::notice
