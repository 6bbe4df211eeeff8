#pragma once
// One WebSocket connection of a room client, plain or TLS, living on a RoomNetwork thread.
// Sends queue until the socket is open; events arrive on the network thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/room/codes.h"

namespace platform::room {

class RoomNetwork;

struct Endpoint {
    bool tls = false;
    std::string host, port, target;
};

// ws://host[:port][/path] or wss://...; the port defaults to 80 or 443, the path to "/".
bool ParseUrl(const std::string& url, Endpoint& out, std::string& error);

struct TransportOptions {
    int heartbeatMs = 8000;
    int connectTimeoutMs = 10000;
    std::string caFile;
    // A ping of the client's own this often (0: none): the service counts a connection whose
    // client pings as in use, so a player waiting in a room is never cut for idleness.
    int keepAliveMs = 60000;
};

struct TransportEvents {
    std::function<void(std::string)> onText;
    // Once, whatever the cause; `refused`: nothing listens at the address (the host answered).
    std::function<void(ErrorCode, std::string, bool refused)> onClosed;
};

class Transport {
  public:
    virtual ~Transport() = default;
    virtual void Send(std::string text) = 0;  // any thread
    virtual void Close() = 0;                 // any thread: a WebSocket goodbye
    // Any thread: the socket is closed under the connection with no goodbye, as a network
    // drop would; onClosed reports the connection lost.
    virtual void Cut() = 0;
};

std::shared_ptr<Transport> OpenTransport(RoomNetwork& network, const Endpoint& endpoint,
                                         const TransportOptions& options, TransportEvents events);

}  // namespace platform::room
