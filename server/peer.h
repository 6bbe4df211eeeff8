#pragma once
// One client connection as the hub sees it: something to send text frames to and to close,
// plus the hub's bookkeeping for it. The network session implements it; tests fake it.
#include <cstdint>
#include <memory>
#include <string>

#include "fifo_queue.h"
#include "platform/room/codes.h"
#include "service_limits.h"
#include "shared_text.h"

namespace roomserver {

using platform::room::ErrorCode;

class Realm;
struct Room;
struct LobbyRooms;

struct PeerState {
    uint64_t id = 0;
    Address from{};          // where it connects from
    bool trusted = false;    // exempt from the per-address limits
    bool attached = false;   // between Attach and Detach
    bool connected = false;  // "connect" accepted
    bool closing = false;    // told to go: nothing it sends is handled any more
    Realm* realm = nullptr;
    Room* room = nullptr;
    int32_t actor = 0;
    LobbyRooms* lobby = nullptr;
    RateMeter rate;
    int strikes = 0;
    Clock::time_point firstStrike{};
    Clock::time_point attachedAt{};
    Clock::time_point lastMessage{};
    // A shared directory's answer is awaited: what the client sends meanwhile waits here, so
    // its messages are still handled in the order sent.
    bool waiting = false;
    FifoQueue<std::string> deferred;
};

class Peer {
  public:
    virtual ~Peer() = default;
    virtual void Send(SharedText text) = 0;
    // Sends what is queued, then closes the WebSocket with a close code matching `code`.
    virtual void Close(ErrorCode code, const std::string& reason) = 0;
    // Ends the connection at once, whatever is still queued (a shutdown's last resort).
    virtual void Cut() {}

    PeerState state;
};

}  // namespace roomserver
