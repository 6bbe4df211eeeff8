#pragma once
// What a client sends, one struct per message with its "type". Decoding checks the shape, the
// types and the limits of every member; what a message means for the rooms is the server's
// business.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/room/lobby.h"
#include "platform/room/protocol.h"
#include "platform/room/value.h"

namespace platform::room::protocol {

struct Connect {
    static constexpr const char* kType = "connect";
    std::string appId, appVersion;
    bool operator==(const Connect&) const = default;
};
struct JoinLobby {
    static constexpr const char* kType = "join_lobby";
    Lobby lobby;
    bool operator==(const JoinLobby&) const = default;
};
struct GetRoomList {
    static constexpr const char* kType = "get_room_list";
    Lobby lobby;
    std::string filter;
    bool operator==(const GetRoomList&) const = default;
};
struct CreateRoom {
    static constexpr const char* kType = "create_room";
    std::string name;  // empty: the server picks a unique name
    int maxPlayers = kMaxPlayersPerRoom;
    bool open = true, visible = true;
    PropertyTable properties;
    std::vector<std::string> lobbyProperties;  // keys among C0 to C9
    Lobby lobby;
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRandomRoom {
    static constexpr const char* kType = "join_random_room";
    Lobby lobby;
    std::string filter;  // empty: any room
    bool operator==(const JoinRandomRoom&) const = default;
};
struct JoinRoom {
    static constexpr const char* kType = "join_room";
    std::string name;
    std::string reservation;  // the seat another node kept for this client (see Redirect)
    bool operator==(const JoinRoom&) const = default;
};
struct LeaveRoom {
    static constexpr const char* kType = "leave_room";
    bool operator==(const LeaveRoom&) const = default;
};
struct SetRoomProperties {
    static constexpr const char* kType = "set_room_properties";
    PropertyTable properties;
    bool operator==(const SetRoomProperties&) const = default;
};
struct SetPlayerProperties {
    static constexpr const char* kType = "set_player_properties";
    PropertyTable properties;
    bool operator==(const SetPlayerProperties&) const = default;
};
// Takes back a seat the server holds after a dropped connection (sent after "connect").
struct Rejoin {
    static constexpr const char* kType = "rejoin";
    std::string room;
    int32_t actor = 0;
    std::string token;     // the seat's current rejoin token
    uint64_t lastSeq = 0;  // the last room notice the client saw
    bool operator==(const Rejoin&) const = default;
};
struct Disconnect {
    static constexpr const char* kType = "disconnect";
    bool operator==(const Disconnect&) const = default;
};

using Request = std::variant<Connect, JoinLobby, GetRoomList, CreateRoom, JoinRandomRoom, JoinRoom,
                             LeaveRoom, SetRoomProperties, SetPlayerProperties, Rejoin, Disconnect>;

// The text frame of each message.
std::string Encode(const Connect& m);
std::string Encode(const JoinLobby& m);
std::string Encode(const GetRoomList& m);
std::string Encode(const CreateRoom& m);
std::string Encode(const JoinRandomRoom& m);
std::string Encode(const JoinRoom& m);
std::string Encode(const LeaveRoom& m);
std::string Encode(const SetRoomProperties& m);
std::string Encode(const SetPlayerProperties& m);
std::string Encode(const Rejoin& m);
std::string Encode(const Disconnect& m);
std::string Encode(const Request& m);

inline constexpr std::size_t kDefaultMaxMessageKeys = 256;

// Decodes one frame from a client. A frame with more than `maxKeys` object members (at every
// depth) is refused with `property_limit` before anything of it is built; unreadable JSON is
// `malformed_json`, an unknown "type" `unknown_message`, a member missing, mistyped or over a
// limit `bad_message`.
Decoded<Request> DecodeRequest(std::string_view text, std::size_t maxKeys = kDefaultMaxMessageKeys);

}  // namespace platform::room::protocol
