#pragma once
// Server notices as the client holds them between the network thread, which decodes them,
// and Poll() on the main thread, which applies and reports them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/room/room_client.h"

namespace platform::room::notice {

struct Connected {};
struct Disconnected {
    ErrorCode code = ErrorCode::None;
    std::string message;
    bool local = false;  // made by Disconnect(): the connection is already dropped
};
struct JoinedLobby {
    Lobby lobby;
};
struct RoomList {
    Lobby lobby;
    std::vector<RoomInfo> rooms;
};
struct Failed {
    enum class Kind { Create, Join, JoinRandom };
    Kind kind = Kind::Create;
    ErrorCode code = ErrorCode::None;
    std::string message;
};
struct JoinedRoom {
    std::string name;
    bool open = true, visible = true;
    int maxPlayers = 2;
    Lobby lobby;
    PropertyTable properties;
    int32_t actor = 0, master = 0;
    std::vector<Player> players;
};
struct LeftRoom {};
struct PlayerEntered {
    Player player;
};
struct PlayerLeft {
    int32_t actor = 0;
};
struct MasterChanged {
    int32_t master = 0;
};
struct RoomPropertiesChanged {
    int32_t actor = 0;
    PropertyTable changes;
};
struct PlayerPropertiesChanged {
    int32_t actor = 0;
    PropertyTable changes;
};
struct Error {
    ErrorCode code = ErrorCode::None;
    std::string message;
};

using Notice = std::variant<Connected, Disconnected, JoinedLobby, RoomList, Failed, JoinedRoom,
                            LeftRoom, PlayerEntered, PlayerLeft, MasterChanged,
                            RoomPropertiesChanged, PlayerPropertiesChanged, Error>;

// Decodes one text frame from the server. A frame it cannot read becomes an Error notice
// (BadMessage) naming what was wrong, so a server bug shows up instead of vanishing.
Notice Decode(std::string_view text);

}  // namespace platform::room::notice
