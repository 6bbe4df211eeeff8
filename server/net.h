#pragma once
// What the network sessions share: the loop, the hub, the limits and the optional TLS context.
// Everything here runs on the server's one loop thread.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <functional>
#include <string>

#include "admission.h"
#include "http_limits.h"
#include "hub.h"
#include "metrics.h"
#include "services.h"

namespace roomserver::net {

struct Context {
    boost::asio::io_context& ioc;
    Hub& hub;
    Admission& admission;
    Metrics& metrics;
    const Limits& limits;
    boost::asio::ssl::context* tls = nullptr;  // null: plain ws:// and http://
    std::function<std::string()> renderMetrics;
    services::Services* services = nullptr;  // the HTTP game services, when opened
    std::function<bool()> healthy;  // false: /healthz answers 503 (a cluster node alone too long)
    bool stopping = false;
    HttpLimits* httpLimits = nullptr;  // null: no request limits
};

// An accepted TCP connection: HTTP requests, one of which may upgrade to the room WebSocket.
// An overflow ticket serves one request only, and its WebSocket is told `server_full`.
void StartHttpSession(Context& ctx, boost::asio::ip::tcp::socket socket, Admission::Ticket ticket);

}  // namespace roomserver::net
