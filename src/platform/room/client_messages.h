#pragma once
// The text frames the client sends, one builder per operation.
#include <string>

#include "platform/room/room_client.h"

namespace platform::room::request {

std::string Connect(const std::string& appId, const std::string& appVersion);
std::string JoinLobby(const Lobby& lobby);
std::string GetRoomList(const Lobby& lobby, const std::string& filter);
std::string CreateRoom(const std::string& name, const RoomOptions& options);
std::string JoinRandomRoom(const Lobby& lobby, const std::string& filter);
std::string JoinRoom(const std::string& name);
std::string LeaveRoom();
std::string SetRoomProperties(const PropertyTable& changes);
std::string SetPlayerProperties(const PropertyTable& changes);
std::string Disconnect();

// False when a float in the table is NaN or infinite: JSON cannot carry those.
bool AllFinite(const PropertyTable& table);

}  // namespace platform::room::request
