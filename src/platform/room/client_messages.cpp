/*
 * Each operation's fields go into a JSON body that Text combines with the operation's "type" and
 * dumps as one string. Lobbies and property tables pass through wire::Encode on the way. Nothing
 * is sent or remembered here; the caller gets the finished text. AllFinite stands apart as a check
 * on property tables.
 */
#include "platform/room/client_messages.h"

#include <cmath>

#include "platform/room/wire.h"

namespace platform::room::request {

namespace {

using wire::Json;

// Copies the body's fields beside "type" at the top level, so a body must not hold a "type" key of
// its own: it would replace the operation name.
std::string Text(const char* type, Json body = Json::object()) {
    Json j = Json{{"type", type}};
    for (auto it = body.begin(); it != body.end(); ++it) j[it.key()] = std::move(it.value());
    return wire::Dump(j);
}

}  // namespace

std::string Connect(const std::string& appId, const std::string& appVersion) {
    return Text("connect", Json{{"appId", appId}, {"appVersion", appVersion}});
}

std::string JoinLobby(const Lobby& lobby) {
    return Text("join_lobby", Json{{"lobby", wire::Encode(lobby)}});
}

std::string GetRoomList(const Lobby& lobby, const std::string& filter) {
    return Text("get_room_list", Json{{"lobby", wire::Encode(lobby)}, {"filter", filter}});
}

std::string CreateRoom(const std::string& name, const RoomOptions& o) {
    Json body = Json::object();
    if (!name.empty()) body["name"] = name;
    body["maxPlayers"] = o.maxPlayers;
    body["open"] = o.open;
    body["visible"] = o.visible;
    body["properties"] = wire::Encode(o.properties);
    body["lobbyProperties"] = o.lobbyProperties;
    body["lobby"] = wire::Encode(o.lobby);
    return Text("create_room", std::move(body));
}

std::string JoinRandomRoom(const Lobby& lobby, const std::string& filter) {
    Json body = Json{{"lobby", wire::Encode(lobby)}};
    // An empty filter is left out of the frame here, whereas GetRoomList sends it even when empty.
    if (!filter.empty()) body["filter"] = filter;
    return Text("join_random_room", std::move(body));
}

std::string JoinRoom(const std::string& name) {
    return Text("join_room", Json{{"name", name}});
}

std::string LeaveRoom() {
    return Text("leave_room");
}

std::string SetRoomProperties(const PropertyTable& changes) {
    return Text("set_room_properties", Json{{"properties", wire::Encode(changes)}});
}

std::string SetPlayerProperties(const PropertyTable& changes) {
    return Text("set_player_properties", Json{{"properties", wire::Encode(changes)}});
}

std::string Disconnect() {
    return Text("disconnect");
}

// Descends into nested tables, and an empty table passes. No builder here calls it.
bool AllFinite(const PropertyTable& table) {
    for (const auto& e : table) {
        if (e.value.IsFloat() && !std::isfinite(e.value.AsFloat())) return false;
        if (e.value.IsTable() && !AllFinite(e.value.AsTable())) return false;
    }
    return true;
}

}  // namespace platform::room::request
