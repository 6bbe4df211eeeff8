#pragma once
// The room protocol's messages, written once for both ends: a struct per client request
// (protocol_requests.h) and per server notice (protocol_notices.h), each with one Encode and
// one Decode. This header holds what both directions share: the limits on what a client may
// send and the result of decoding a frame.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/room/codes.h"

namespace platform::room::protocol {

inline constexpr std::size_t kMaxNameBytes = 64;     // room names, lobby names, app ids
inline constexpr std::size_t kMaxVersionBytes = 32;  // application versions
inline constexpr std::size_t kMaxKeyBytes = 64;      // property keys
// Filter text as a message may carry it; the filter parser holds filters far shorter.
inline constexpr std::size_t kMaxFilterTextBytes = 1 << 16;
// Lobby-visible property values, as property sizes count them: room lists and filters read
// them for every room of a lobby, so they stay short.
inline constexpr std::size_t kMaxLobbyPropertyBytes = 64;
inline constexpr int kMaxPlayersPerRoom = 2;
inline constexpr int kMaxLobbyKeys = 10;  // C0 to C9

// One decoded text frame: the message, or why there is none.
template <class Message>
struct Decoded {
    std::optional<Message> message;
    ErrorCode code = ErrorCode::None;  // set when message is empty
    std::string error;
    std::string type;  // the "type" member when it could be read, cut to kMaxNameBytes
};

}  // namespace platform::room::protocol
