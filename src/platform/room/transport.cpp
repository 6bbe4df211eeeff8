// The client's WebSocket on Boost.Beast. Every step runs on the connection's strand; errors end
// the connection with one onClosed naming the cause, never an exception.
#include "platform/room/transport.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>

#include "platform/room/network_impl.h"

namespace platform::room {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// Splits the address by hand into scheme, host, port and target. out is written only on success
// and error only on failure, so a caller's old endpoint survives a bad address.
bool ParseUrl(const std::string& url, Endpoint& out, std::string& error) {
    Endpoint ep;
    std::string rest;
    if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else if (url.rfind("wss://", 0) == 0) {
        ep.tls = true;
        rest = url.substr(6);
    } else {
        error = "the address must start with ws:// or wss://";
        return false;
    }
    auto slash = rest.find('/');
    // With no slash, slash is npos and substr takes the whole rest as the authority.
    std::string authority = rest.substr(0, slash);
    ep.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (!authority.empty() && authority[0] == '[') {  // [::1]:7515
        auto close = authority.find(']');
        if (close == std::string::npos) {
            error = "unclosed '[' in the address";
            return false;
        }
        // The brackets come off because the resolver wants the bare address; DoHandshake puts them
        // back. For [::1]:7515 the closing bracket is at 4, so the host is the 3 characters from 1
        // (::1) and the port starts at 6.
        ep.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':')
            ep.port = authority.substr(close + 2);
    } else {
        auto colon = authority.rfind(':');
        ep.host = authority.substr(0, colon);
        if (colon != std::string::npos) ep.port = authority.substr(colon + 1);
    }
    // Also covers a colon with nothing after it, which leaves the port empty too.
    if (ep.port.empty()) ep.port = ep.tls ? "443" : "80";
    if (ep.host.empty() || ep.port.find_first_not_of("0123456789") != std::string::npos) {
        error = "bad host or port in \"" + url + "\"";
        return false;
    }
    out = std::move(ep);
    return true;
}

namespace {

using Strand = asio::strand<asio::io_context::executor_type>;

// One connection over NextLayer, a plain or a TLS stream. The public calls post to the strand and
// every handler runs there, so the flags and the queue need no mutex. Each pending handler holds a
// shared_ptr to the object, which therefore lives until the last one has run.
template <class NextLayer>
class WsTransport final : public Transport,
                          public std::enable_shared_from_this<WsTransport<NextLayer>> {
  public:
    static constexpr bool kTls = !std::is_same_v<NextLayer, beast::tcp_stream>;

    WsTransport(asio::io_context& ioc, Endpoint ep, TransportOptions opt, TransportEvents ev,
                std::unique_ptr<ssl::context> tls)
        : strand_(asio::make_strand(ioc)),
          resolver_(strand_),
          tls_(std::move(tls)),
          ws_(MakeStream()),
          ep_(std::move(ep)),
          opt_(std::move(opt)),
          ev_(std::move(ev)) {}

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object.
    void Start() {
        asio::post(strand_, [self = Self()] {
            self->resolver_.async_resolve(self->ep_.host, self->ep_.port,
                                          beast::bind_front_handler(&WsTransport::OnResolve, self));
        });
    }

    // Texts sent before the socket opens wait in queue_ until OnHandshake starts the first write.
    // Once Close has been handled or the connection has ended, they are dropped.
    void Send(std::string text) override {
        asio::post(strand_, [self = Self(), text = std::move(text)]() mutable {
            if (self->done_ || self->closing_) return;
            self->queue_.push_back(std::move(text));
            // A WebSocket stream allows one write at a time, so a running write is left to pick
            // this text up in OnWrite.
            if (self->open_ && !self->writing_) self->DoWrite();
        });
    }

    // Before the socket is open, this ends the connection at once. On an open, idle socket the
    // close starts now; during a write, OnWrite first empties the queue and then closes, so texts
    // queued before Close still go out ahead of the goodbye.
    void Close() override {
        asio::post(strand_, [self = Self()] {
            if (self->done_ || self->closing_) return;
            self->closing_ = true;
            if (!self->open_) {
                self->resolver_.cancel();
                self->Abort();
                self->Finish(ErrorCode::ClientDisconnect, "disconnected by the client");
            } else if (!self->writing_) {
                self->DoClose();
            }
        });
    }

    void Cut() override {
        asio::post(strand_, [self = Self()] {
            if (self->done_ || self->closing_) return;
            self->resolver_.cancel();
            self->Abort();  // the pending read fails and reports the loss
            // Before the handshake is done no read is pending to report the loss, so it is
            // reported here. Errors from the cancelled steps arrive later and are ignored, since
            // done_ is set.
            if (!self->open_) self->Finish(ErrorCode::ConnectFailed, "connection cut");
        });
    }

  private:
    std::shared_ptr<WsTransport> Self() { return this->shared_from_this(); }

    websocket::stream<NextLayer> MakeStream() {
        if constexpr (kTls) {
            return websocket::stream<NextLayer>(strand_, *tls_);
        } else {
            return websocket::stream<NextLayer>(strand_);
        }
    }

    void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
        if (ec) return Fail(ec, "cannot resolve " + ep_.host);
        // The lookup may already have succeeded when Close or Cut cancelled it; going on would
        // open a new socket for a connection already reported as closed.
        if (closing_ || done_) return;
        // This one limit spans the TCP connect and the TLS handshake. The WebSocket upgrade gets a
        // fresh one in DoHandshake, so with 10000 the two stages may take up to 10 seconds each;
        // the name lookup before them is not covered.
        beast::get_lowest_layer(ws_).expires_after(
            std::chrono::milliseconds(opt_.connectTimeoutMs));
        beast::get_lowest_layer(ws_).async_connect(
            results, beast::bind_front_handler(&WsTransport::OnConnect, Self()));
    }

    void OnConnect(beast::error_code ec, tcp::endpoint) {
        if (ec) return Fail(ec, "cannot connect to " + ep_.host + ":" + ep_.port);
        if (done_) return;
        // Turns off Nagle's algorithm, so small messages leave at once instead of waiting to be
        // merged.
        beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ec);
        if constexpr (kTls) {
            auto& tls = ws_.next_layer();
            // The name goes into the TLS hello so that a server with several certificates can pick
            // the right one.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), ep_.host.c_str()))
                return Fail(ec, "cannot set the TLS server name");
            // verify_peer checks the certificate chain; the callback below checks that the
            // certificate was issued for this host.
            tls.set_verify_mode(ssl::verify_peer);
            tls.set_verify_callback(ssl::host_name_verification(ep_.host));
            tls.async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code e) {
                if (e) return self->Fail(e, "TLS handshake failed");
                self->DoHandshake();
            });
        } else {
            DoHandshake();
        }
    }

    void DoHandshake() {
        beast::get_lowest_layer(ws_).expires_never();  // the WebSocket keeps its own timers now
        websocket::stream_base::timeout t;
        t.handshake_timeout = std::chrono::milliseconds(opt_.connectTimeoutMs);
        // With pings on, Beast sends one after half this time without incoming data and fails the
        // read at the full time. With 8000 that is a ping after 4 seconds of silence and a timeout
        // after 8, which Fail reports as HeartbeatTimeout.
        t.idle_timeout = std::chrono::milliseconds(opt_.heartbeatMs);
        t.keep_alive_pings = true;
        ws_.set_option(t);
        ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, "tarabel515-room-client");
        }));
        std::string host =
            ep_.host.find(':') != std::string::npos ? "[" + ep_.host + "]" : ep_.host;
        ws_.async_handshake(upgrade_, host + ":" + ep_.port, ep_.target,
                            beast::bind_front_handler(&WsTransport::OnHandshake, Self()));
    }

    void OnHandshake(beast::error_code ec) {
        // A server at its connection limit may answer the upgrade with a plain 503: it is
        // full, not out of reach.
        if (ec && upgrade_.result() == beast::http::status::service_unavailable && !done_) {
            return Finish(ErrorCode::ServerFull, "the server is full (HTTP 503)");
        }
        if (ec) return Fail(ec, "WebSocket handshake failed");
        if (done_) return;
        // From here on Fail reports a lost connection instead of a failed connect.
        open_ = true;
        if (closing_) return DoClose();
        DoRead();
        ScheduleKeepAlive();
        if (!queue_.empty()) DoWrite();
    }

    // One read is kept pending while the connection is open. Beast answers pings and handles close
    // frames inside it, and a dead socket shows up as its error.
    void DoRead() {
        ws_.async_read(buffer_, beast::bind_front_handler(&WsTransport::OnRead, Self()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec) return Fail(ec, "connection lost");
        // Runs on the strand, so a slow onText holds up this connection's writes and timers.
        // Binary messages are skipped.
        if (ws_.got_text() && ev_.onText) ev_.onText(beast::buffers_to_string(buffer_.data()));
        // async_read appends to the buffer, so without this the next message would arrive glued to
        // this one.
        buffer_.consume(buffer_.size());
        DoRead();
    }

    void DoWrite() {
        writing_ = true;
        ws_.text(true);
        // The write reads the string in place, so it stays at the front until OnWrite. Send may
        // add texts meanwhile: push_back on a deque does not move existing elements.
        ws_.async_write(asio::buffer(queue_.front()),
                        beast::bind_front_handler(&WsTransport::OnWrite, Self()));
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        writing_ = false;
        if (ec) return Fail(ec, "connection lost");
        // Finish has already emptied the queue in this case, and pop_front on an empty deque is
        // undefined.
        if (done_) return;
        queue_.pop_front();
        if (!queue_.empty()) {
            DoWrite();
        } else if (closing_) {
            DoClose();
        }
    }

    void ScheduleKeepAlive() {
        if (opt_.keepAliveMs <= 0) return;
        keepAlive_.expires_after(std::chrono::milliseconds(opt_.keepAliveMs));
        keepAlive_.async_wait([self = Self()](beast::error_code ec) {
            if (ec || self->done_ || self->closing_) return;
            // Only one ping may be in flight. If the last one has not finished, this turn is
            // skipped and the timer simply runs again.
            if (!self->pinging_) {
                self->pinging_ = true;
                self->ws_.async_ping({}, [self](beast::error_code e) {
                    self->pinging_ = false;
                    if (e) return self->Fail(e, "connection lost");
                    if (self->closeAfterPing_) self->DoClose();
                });
            }
            self->ScheduleKeepAlive();
        });
    }

    void DoClose() {
        // A ping and a close may not run at once: the close waits for the ping's end.
        if (pinging_) {
            closeAfterPing_ = true;
            return;
        }
        closeAfterPing_ = false;
        // The result does not matter, as the client asked for the end either way. If the pending
        // read fails first, Fail reports the same ClientDisconnect and the Finish here does
        // nothing.
        ws_.async_close(websocket::close_code::normal, [self = Self()](beast::error_code) {
            self->Abort();
            self->Finish(ErrorCode::ClientDisconnect, "disconnected by the client");
        });
    }

    void Abort() {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    // The order of the tests decides the cause. After Close any error counts as the client's own
    // goodbye, and a timeout before the socket is open is ConnectFailed, not HeartbeatTimeout.
    void Fail(beast::error_code ec, const std::string& what) {
        if (done_) return;
        if (closing_) return Finish(ErrorCode::ClientDisconnect, "disconnected by the client");
        if (!open_)
            return Finish(ErrorCode::ConnectFailed, what + ": " + ec.message(),
                          ec == asio::error::connection_refused);
        if (ec == beast::error::timeout)
            return Finish(ErrorCode::HeartbeatTimeout, "the server stopped answering");
        if (ec == websocket::error::closed) {
            const auto& reason = ws_.reason();
            return Finish(ErrorCode::ConnectionLost, "closed by the server (" +
                                                         std::to_string(reason.code) + ") " +
                                                         std::string(reason.reason.c_str()));
        }
        Finish(ErrorCode::ConnectionLost, what + ": " + ec.message());
    }

    // The single way out. A dead socket can fail the read, a write and a ping one after another;
    // done_ lets only the first through, so onClosed runs once.
    void Finish(ErrorCode code, std::string message, bool refused = false) {
        if (done_) return;
        done_ = true;
        queue_.clear();
        // Ends the wait now; otherwise its handler would keep the object alive until the timer ran
        // out, up to a minute by default.
        keepAlive_.cancel();
        if (ev_.onClosed) ev_.onClosed(code, std::move(message), refused);
    }

    // Members are built in this order: the resolver, stream and timer need the strand, and
    // MakeStream dereferences tls_, so both must stay above ws_.
    Strand strand_;
    tcp::resolver resolver_;
    std::unique_ptr<ssl::context> tls_;
    websocket::stream<NextLayer> ws_;
    websocket::response_type upgrade_;  // the server's answer to the upgrade request
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    asio::steady_timer keepAlive_{strand_};
    bool open_ = false, writing_ = false, closing_ = false, done_ = false;
    bool pinging_ = false, closeAfterPing_ = false;
    Endpoint ep_;
    TransportOptions opt_;
    TransportEvents ev_;
};

}  // namespace

// Returns before anything is connected; a failure to connect arrives through onClosed. Dropping
// the returned pointer does not end the connection, because its pending handlers own it too: that
// takes Close or Cut.
std::shared_ptr<Transport> OpenTransport(RoomNetwork& network, const Endpoint& endpoint,
                                         const TransportOptions& options, TransportEvents events) {
    auto& ioc = network.impl().ioc;
    if (!endpoint.tls) {
        auto t = std::make_shared<WsTransport<beast::tcp_stream>>(ioc, endpoint, options,
                                                                  std::move(events), nullptr);
        t->Start();
        return t;
    }
    auto tls = std::make_unique<ssl::context>(ssl::context::tls_client);
    // Leaves TLS 1.2 and newer.
    tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                     ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    beast::error_code ec;
    tls->set_default_verify_paths(ec);
    if (!options.caFile.empty()) tls->load_verify_file(options.caFile, ec);
    auto t = std::make_shared<WsTransport<beast::ssl_stream<beast::tcp_stream>>>(
        ioc, endpoint, options, std::move(events), std::move(tls));
    t->Start();
    return t;
}

}  // namespace platform::room
