#pragma once
// What the server sends, one struct per notice with its "type". Notices about a room carry the
// room's notice counter `seq`.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/room/codes.h"
#include "platform/room/lobby.h"
#include "platform/room/protocol.h"
#include "platform/room/value.h"

namespace platform::room::protocol {

// The limits the server tells a client about in "connected".
struct ServerLimits {
    uint64_t maxFrameBytes = 0;
    double messagesPerSecond = 0;
    double messageBurst = 0;
    int64_t heartbeatMs = 0;
    bool operator==(const ServerLimits&) const = default;
};

struct Connected {
    static constexpr const char* kType = "connected";
    std::string server;
    ServerLimits limits;
    bool operator==(const Connected&) const = default;
};
struct Disconnected {
    static constexpr const char* kType = "disconnected";
    ErrorCode code = ErrorCode::None;
    std::string message;
    bool operator==(const Disconnected&) const = default;
};
struct JoinedLobby {
    static constexpr const char* kType = "joined_lobby";
    Lobby lobby;
    bool operator==(const JoinedLobby&) const = default;
};
// One room of a room list.
struct ListedRoom {
    std::string name;
    bool open = true, visible = true;
    int32_t playerCount = 0;
    int32_t maxPlayers = kMaxPlayersPerRoom;
    PropertyTable properties;  // the lobby-visible ones only
    bool operator==(const ListedRoom&) const = default;
};
struct RoomList {
    static constexpr const char* kType = "room_list";
    Lobby lobby;
    std::vector<ListedRoom> rooms;
    bool partial = false;  // the connection's budget ran out before every room was seen
    bool operator==(const RoomList&) const = default;
};
// "create_room_failed", "join_room_failed", "join_random_failed" or "rejoin_failed", by `kind`.
struct Failed {
    enum class Kind { CreateRoom, JoinRoom, JoinRandom, Rejoin };
    Kind kind = Kind::CreateRoom;
    ErrorCode code = ErrorCode::None;
    std::string message;
    bool operator==(const Failed&) const = default;
};
struct RoomPlayer {
    int32_t actor = 0;
    PropertyTable properties;
    bool inactive = false;  // its connection dropped; the server holds its seat
    bool operator==(const RoomPlayer&) const = default;
};
struct JoinedRoom {
    static constexpr const char* kType = "joined_room";
    uint64_t seq = 0;
    int32_t actor = 0, master = 0;
    std::string name;
    bool open = true, visible = true;
    int32_t maxPlayers = kMaxPlayersPerRoom;
    Lobby lobby;
    std::vector<std::string> lobbyProperties;
    PropertyTable properties;
    std::vector<RoomPlayer> players;  // in actor order, the newcomer included
    // Takes the seat back after a dropped connection within the grace time (empty, 0: the
    // server holds no seats).
    std::string rejoinToken;
    int64_t rejoinGraceMs = 0;
    bool operator==(const JoinedRoom&) const = default;
};
struct LeftRoom {
    static constexpr const char* kType = "left_room";
    bool operator==(const LeftRoom&) const = default;
};
struct PlayerEntered {
    static constexpr const char* kType = "player_entered";
    uint64_t seq = 0;
    RoomPlayer player;
    bool operator==(const PlayerEntered&) const = default;
};
struct PlayerLeft {
    static constexpr const char* kType = "player_left";
    uint64_t seq = 0;
    int32_t actor = 0;
    bool operator==(const PlayerLeft&) const = default;
};
// A player's connection dropped without a goodbye; its seat is held for the grace time.
struct PlayerInactive {
    static constexpr const char* kType = "player_inactive";
    uint64_t seq = 0;
    int32_t actor = 0;
    bool operator==(const PlayerInactive&) const = default;
};
// That player took its seat back.
struct PlayerActive {
    static constexpr const char* kType = "player_active";
    uint64_t seq = 0;
    int32_t actor = 0;
    bool operator==(const PlayerActive&) const = default;
};
// The answer to a rejoin, after the replay of every notice missed: `seq` is the last of them,
// `token` the seat's next rejoin token (the one used is spent).
struct Rejoined {
    static constexpr const char* kType = "rejoined";
    uint64_t seq = 0;
    std::string room;
    int32_t actor = 0;
    std::string token;
    int64_t graceMs = 0;
    bool operator==(const Rejoined&) const = default;
};
struct MasterChanged {
    static constexpr const char* kType = "master_changed";
    uint64_t seq = 0;
    int32_t master = 0;
    bool operator==(const MasterChanged&) const = default;
};
struct RoomPropertiesChanged {
    static constexpr const char* kType = "room_properties_changed";
    uint64_t seq = 0;
    int32_t actor = 0;  // the sender
    PropertyTable properties;
    bool operator==(const RoomPropertiesChanged&) const = default;
};
struct PlayerPropertiesChanged {
    static constexpr const char* kType = "player_properties_changed";
    uint64_t seq = 0;
    int32_t actor = 0;
    PropertyTable properties;
    bool operator==(const PlayerPropertiesChanged&) const = default;
};
struct Error {
    static constexpr const char* kType = "error";
    ErrorCode code = ErrorCode::None;
    std::string message;
    std::string request;  // the refused message's type, when it could be read
    bool operator==(const Error&) const = default;
};

// The room is held by another node of the service: connect there and join it with the
// reservation, a seat kept for this client for a few seconds.
struct Redirect {
    static constexpr const char* kType = "redirect";
    std::string url, room, reservation;
    bool operator==(const Redirect&) const = default;
};

using Notice =
    std::variant<Connected, Disconnected, JoinedLobby, RoomList, Failed, JoinedRoom, LeftRoom,
                 PlayerEntered, PlayerLeft, MasterChanged, RoomPropertiesChanged,
                 PlayerPropertiesChanged, Error, Redirect, PlayerInactive, PlayerActive, Rejoined>;

const char* FailedType(Failed::Kind kind);

// The text frame of each notice.
std::string Encode(const Connected& n);
std::string Encode(const Disconnected& n);
std::string Encode(const JoinedLobby& n);
std::string Encode(const RoomList& n);
std::string Encode(const Failed& n);
std::string Encode(const JoinedRoom& n);
std::string Encode(const LeftRoom& n);
std::string Encode(const PlayerEntered& n);
std::string Encode(const PlayerLeft& n);
std::string Encode(const MasterChanged& n);
std::string Encode(const RoomPropertiesChanged& n);
std::string Encode(const PlayerPropertiesChanged& n);
std::string Encode(const Error& n);
std::string Encode(const Redirect& n);
std::string Encode(const PlayerInactive& n);
std::string Encode(const PlayerActive& n);
std::string Encode(const Rejoined& n);
std::string Encode(const Notice& n);

// Decodes one frame from the server: `malformed_json` when it is no JSON object,
// `unknown_message` for an unknown "type", `bad_message` naming the member that is missing or
// mistyped.
Decoded<Notice> DecodeNotice(std::string_view text);

}  // namespace platform::room::protocol
