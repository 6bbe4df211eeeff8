#pragma once
// What a client may send, parsed from one text frame. Parsing checks the shape and the types of
// every field; what a message means for the rooms is decided by the hub.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/room/codes.h"
#include "platform/room/lobby.h"
#include "platform/room/value.h"

namespace roomserver {

using platform::room::ErrorCode;
using platform::room::Lobby;
using platform::room::PropertyTable;

inline constexpr std::size_t kMaxNameBytes = 64;     // room names, lobby names, app ids
inline constexpr std::size_t kMaxVersionBytes = 32;  // application versions
inline constexpr std::size_t kMaxKeyBytes = 64;      // property keys
// Lobby-visible property values, as property sizes count them: room lists and filters read
// them for every room of a lobby, so they stay short.
inline constexpr std::size_t kMaxLobbyPropertyBytes = 64;
inline constexpr int kMaxPlayersPerRoom = 2;

struct ConnectMsg {
    std::string appId, appVersion;
};
struct JoinLobbyMsg {
    Lobby lobby;
};
struct GetRoomListMsg {
    Lobby lobby;
    std::string filter;
};
struct CreateRoomMsg {
    std::string name;  // empty: the server picks a unique name
    int maxPlayers = kMaxPlayersPerRoom;
    bool open = true, visible = true;
    PropertyTable properties;
    std::vector<std::string> lobbyProperties;  // keys among C0 to C9
    Lobby lobby;
};
struct JoinRandomRoomMsg {
    Lobby lobby;
    std::string filter;
};
struct JoinRoomMsg {
    std::string name;
};
struct LeaveRoomMsg {};
struct SetRoomPropertiesMsg {
    PropertyTable properties;
};
struct SetPlayerPropertiesMsg {
    PropertyTable properties;
};
struct DisconnectMsg {};

using ClientMessage = std::variant<ConnectMsg, JoinLobbyMsg, GetRoomListMsg, CreateRoomMsg,
                                   JoinRandomRoomMsg, JoinRoomMsg, LeaveRoomMsg,
                                   SetRoomPropertiesMsg, SetPlayerPropertiesMsg, DisconnectMsg>;

struct ParseResult {
    std::optional<ClientMessage> message;
    ErrorCode code = ErrorCode::None;  // set when message is empty
    std::string error;
    std::string type;  // the "type" field when it could be read, for the error reply
};

// A message with more than `maxKeys` object members (at every depth) is refused with
// `property_limit` before anything of it is built.
ParseResult ParseClientMessage(std::string_view text, std::size_t maxKeys = 256);

}  // namespace roomserver
