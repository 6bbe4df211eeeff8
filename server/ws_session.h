#pragma once
// Hands an upgraded HTTP connection over to a room WebSocket session.
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include "net.h"

namespace roomserver::net {

using UpgradeRequest = boost::beast::http::request<boost::beast::http::string_body>;

void StartWebSocket(Context& ctx, boost::beast::tcp_stream stream, UpgradeRequest request,
                    Admission::Ticket ticket);
void StartWebSocket(Context& ctx, boost::beast::ssl_stream<boost::beast::tcp_stream> stream,
                    UpgradeRequest request, Admission::Ticket ticket);

}  // namespace roomserver::net
