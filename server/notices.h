#pragma once
// The text frames the server sends. Each builder makes the frame once; a room's notice is shared
// by every member it goes to.
#include <string>
#include <vector>

#include "peer.h"
#include "rooms.h"

namespace roomserver::notice {

SharedText Connected(const std::string& server, const Limits& limits);
SharedText JoinedLobby(const Lobby& lobby);
// `partial`: the connection's rate budget ran out before every room of the lobby was seen.
SharedText RoomList(const Lobby& lobby, const std::vector<const Room*>& rooms, bool partial);
// "create_room_failed", "join_room_failed" or "join_random_failed".
SharedText Failed(const char* type, ErrorCode code, const std::string& message);
SharedText Error(ErrorCode code, const std::string& message, const std::string& request);
SharedText Disconnected(ErrorCode code, const std::string& message);
SharedText JoinedRoom(const Room& room, int32_t actor);
SharedText LeftRoom();
SharedText PlayerEntered(const Room& room, const Member& member);
SharedText PlayerLeft(const Room& room, int32_t actor);
SharedText MasterChanged(const Room& room);
SharedText RoomPropertiesChanged(const Room& room, int32_t actor, const PropertyTable& changes);
SharedText PlayerPropertiesChanged(const Room& room, int32_t actor, const PropertyTable& changes);

}  // namespace roomserver::notice
