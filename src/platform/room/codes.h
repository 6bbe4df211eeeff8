#pragma once
// Result codes of the room protocol, shared by the server and the client. The numbers travel on
// the wire ("code" of failure, error and disconnect notices) and never change meaning; new codes
// are only ever appended.
#include <cstdint>
#include <string_view>

namespace platform::room {

enum class ErrorCode : int32_t {
    None = 0,
    MalformedJson = 1,     // the frame is not a JSON object
    BadMessage = 2,        // a field is missing, has the wrong type or is out of range
    UnknownMessage = 3,    // the "type" names no operation
    NotConnected = 4,      // an operation before "connect"
    AlreadyConnected = 5,  // a second "connect"
    UnknownApp = 6,        // the application id is not served here
    RateLimited = 7,       // too many messages per second; the message was dropped
    FrameRejected = 8,     // a binary frame, or one over the size limit
    NotInRoom = 9,
    AlreadyInRoom = 10,
    RoomNotFound = 11,
    RoomFull = 12,
    RoomClosed = 13,
    RoomNameTaken = 14,
    NoMatchFound = 15,  // random join: no open room with a free place matches
    InvalidFilter = 16,
    PropertyLimit = 17,  // too many properties, or too large
    RoomLimit = 18,      // the server holds as many rooms as it may
    ServerFull = 19,     // the server holds as many connections as it may
    IdleTimeout = 20,    // nothing received for too long
    TooManyErrors = 21,  // a client that keeps breaking the rules
    ServerShutdown = 22,
    SlowConsumer = 23,      // the client does not read what it is sent
    ConnectTimeout = 24,    // no "connect" soon enough after the WebSocket opened
    ClientDisconnect = 25,  // the client said goodbye ("disconnect" or the client's Disconnect())
    LobbyPropertyTooLong = 26,  // a lobby-visible property over 64 bytes
    RejoinRefused = 27,         // the rejoin token does not open that seat (wrong or used)
    SeatNotHeld = 28,           // no seat is held for that player (time over, or it left)
    RejoinGap = 29,             // more notices were missed than the room kept
    RejoinedElsewhere = 30,     // the seat was taken back on another connection
    // Only the client library reports these; the server never sends them.
    ConnectFailed = 100,     // resolving, TCP, TLS or WebSocket handshake failed
    ConnectionLost = 101,    // the socket broke without a goodbye
    HeartbeatTimeout = 102,  // the server stopped answering pings
};

// The stable lower-case name of a code ("room_full"), used in logs and documentation.
std::string_view ErrorCodeName(ErrorCode code);

}  // namespace platform::room
