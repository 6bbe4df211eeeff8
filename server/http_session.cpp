// Plain HTTP on the service port: GET /healthz, GET /metrics, the game services (services/),
// and the WebSocket upgrade at /rooms. With TLS configured the same runs behind a TLS
// handshake (https and wss).
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <memory>
#include <optional>

#include "net.h"
#include "ws_session.h"

namespace roomserver::net {

namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

namespace {

using Response = http::response<http::string_body>;

// Cuts the query off: "/metrics?x=1" gives "/metrics". The result points into the request's
// target, so it must not outlive the request.
std::string_view PathOf(boost::beast::string_view t) {
    std::string_view target(t.data(), t.size());
    auto q = target.find('?');
    return q == std::string_view::npos ? target : target.substr(0, q);
}

// One client connection, from the optional TLS handshake through any number of requests. The
// handlers of its reads, writes and service calls hold a shared pointer to the session, so it is
// destroyed, closing its socket, when a handler returns without starting more. Each answer leads
// back to DoRead or shuts the connection down, unless the stream goes to a WebSocket.
template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
  public:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    HttpSession(Context& ctx, tcp::socket&& socket, Admission::Ticket ticket)
        : ctx_(ctx), stream_(MakeStream(ctx, std::move(socket))), ticket_(std::move(ticket)) {}

    // Separate from the constructor because shared_from_this and weak_from_this work only once a
    // shared_ptr owns the session.
    void Run() {
        // Past its deadline a connection that has not upgraded is simply closed.
        ticket_.OnExpire([weak = this->weak_from_this()] {
            if (auto self = weak.lock()) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->stream_).socket().close(ignored);
            }
        });
        if constexpr (kTls) {
            beast::get_lowest_layer(stream_).expires_after(ReadTime());
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (!ec) self->DoRead();
                                    });
        } else {
            DoRead();
        }
    }

  private:
    // Static because it runs while the members are still being constructed. The TLS branch
    // dereferences ctx.tls, which StartHttpSession has checked before choosing that stream type.
    static Stream MakeStream(Context& ctx, tcp::socket&& socket) {
        if constexpr (kTls) {
            return Stream(std::move(socket), *ctx.tls);
        } else {
            return Stream(std::move(socket));
        }
    }

    bool Overflow() const { return ticket_.verdict() == Admission::Verdict::Overflow; }

    // An overflow session answers at once or not at all; the others have the admission's
    // deadline over this, which is never longer.
    std::chrono::milliseconds ReadTime() const {
        return Overflow() ? std::chrono::milliseconds(1000) : ctx_.limits.connectTimeout;
    }

    void DoRead() {
        // A Beast parser reads one message, so each request gets a new one, with its limits set
        // again. buffer_ is kept, since it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(8 * 1024);
        parser_->body_limit(1024);
        // Also bounds how long a kept-alive connection may stay silent between requests.
        beast::get_lowest_layer(stream_).expires_after(ReadTime());
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->OnRead(ec);
                         });
    }

    void OnRead(beast::error_code ec) {
        // The client closed between requests. This test must come before AnswerBroken, which would
        // take the code for a malformed request and answer 400.
        if (ec == http::error::end_of_stream) return DoShutdown();
        if (ec) return AnswerBroken(ec);
        if (ctx_.httpLimits && !ctx_.httpLimits->Take(ticket_.address(), requests_, Clock::now())) {
            ctx_.metrics.httpRefusals.fetch_add(1, std::memory_order_relaxed);
            // With a limit of 3, the first two refusals in a row keep the connection open and the
            // third closes it; a request that is let through resets the count.
            bool last = ++refused_ >= ctx_.limits.httpRefusalsBeforeClose;
            return WriteFixed(last ? kTooManyRequestsClose : kTooManyRequests, !last);
        }
        refused_ = 0;
        auto& req = parser_->get();
        // While the server is stopping, an upgrade falls through to the ordinary answers below
        // instead of opening a WebSocket.
        if (beast::websocket::is_upgrade(req) && PathOf(req.target()) == "/rooms" &&
            !ctx_.stopping) {
            // The HTTP deadline would otherwise still be running on the stream and could cut the
            // WebSocket off.
            beast::get_lowest_layer(stream_).expires_never();
            // Stream, request and ticket move out here, so this session must not use them again.
            StartWebSocket(ctx_, std::move(stream_), parser_->release(), std::move(ticket_));
            return;
        }
        if (services::Services::Handles(PathOf(req.target())) && ctx_.services)
            return AskServices(req);
        Respond(Answer(req));
    }

    Response Answer(const http::request<http::string_body>& req) {
        Response res;
        res.version(req.version());
        res.keep_alive(req.keep_alive());
        res.set(http::field::server, "tarabel515-server");
        res.set(http::field::content_type, "text/plain; charset=utf-8");
        auto path = PathOf(req.target());
        bool known = path == "/healthz" || path == "/metrics" || path == "/rooms";
        if (!known) {
            res.result(http::status::not_found);
            res.body() = "not found\n";
        } else if (req.method() != http::verb::get && req.method() != http::verb::head) {
            res.result(http::status::method_not_allowed);
            res.set(http::field::allow, "GET, HEAD");
            res.body() = "method not allowed\n";
        } else if (path == "/rooms") {
            res.result(http::status::upgrade_required);
            res.body() = "connect with a WebSocket\n";
        } else if (path == "/healthz") {
            // `healthy` is optional, and without it the directory is not reported lost. Stopping
            // takes precedence, so a stopping server answers "stopping" even when the directory is
            // lost too.
            bool alone = !ctx_.stopping && ctx_.healthy && !ctx_.healthy();
            res.result(ctx_.stopping || alone ? http::status::service_unavailable
                                              : http::status::ok);
            res.body() = ctx_.stopping ? "stopping\n" : alone ? "directory lost\n" : "ok\n";
        } else {
            res.result(http::status::ok);
            res.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
            res.body() = ctx_.renderMetrics();
        }
        if (req.method() == http::verb::head) res.body().clear();
        // Derives Content-Length from the body, so it has to follow the last change to the body.
        res.prepare_payload();
        return res;
    }

    // The services answer at once, or later from their worker (on this loop thread either way).
    void AskServices(const http::request<http::string_body>& req) {
        services::Request in;
        in.method = std::string(req.method_string());
        in.target = std::string(req.target());
        in.body = req.body();
        beast::error_code ec;
        auto peer = beast::get_lowest_layer(stream_).socket().remote_endpoint(ec);
        auto address = peer.address();
        in.from = address.is_v4() ? boost::asio::ip::make_address_v6(boost::asio::ip::v4_mapped,
                                                                     address.to_v4())
                                        .to_bytes()
                                  : address.to_v6().to_bytes();
        // The reply may come after this function has returned, so the callback takes copies of
        // what it needs from the request instead of referring to `req`.
        ctx_.services->Answer(in, [self = this->shared_from_this(), version = req.version(),
                                   keepAlive = req.keep_alive(),
                                   head = req.method() == http::verb::head](services::Reply out) {
            Response res;
            res.version(version);
            res.keep_alive(keepAlive);
            res.result(static_cast<http::status>(out.status));
            res.set(http::field::server, "tarabel515-server");
            res.set(http::field::content_type, out.contentType);
            if (!out.allow.empty()) res.set(http::field::allow, out.allow);
            res.body() = head ? std::string() : std::move(out.body);
            res.prepare_payload();
            self->Respond(std::move(res));
        });
    }

    // A request the parser refused: too large a body or header, or framing HTTP forbids (two
    // Content-Lengths, Content-Length beside chunked). Answered as HTTP says, then closed.
    void AnswerBroken(beast::error_code ec) {
        // Comparing categories tells the parser's errors from the socket's. partial_message
        // belongs to the parser's, but means the client closed in mid-request.
        if (ec.category() != http::make_error_code(http::error::bad_method).category() ||
            ec == http::error::partial_message)
            return;  // the socket broke or timed out: nobody to answer
        if (ec == http::error::body_limit) return WriteFixed(kBodyTooLarge, false);
        if (ec == http::error::header_limit) return WriteFixed(kHeaderTooLarge, false);
        WriteFixed(kBadRequest, false);
    }

    void WriteFixed(std::string_view answer, bool readOn) {
        // The callers pass constants that live as long as the program, so the buffer can point at
        // them without a copy.
        boost::asio::async_write(
            stream_, boost::asio::buffer(answer.data(), answer.size()),
            [self = this->shared_from_this(), readOn](beast::error_code ec, std::size_t) {
                if (ec) return;
                if (!readOn) {
                    self->DoShutdown();
                    if constexpr (!kTls) self->Linger();  // TLS closes with its own handshake
                    return;
                }
                self->DoRead();
            });
    }

    // Reads what the client still sends, briefly: closing with unread input would reset the
    // connection and could lose the answer before the client reads it.
    void Linger() {
        // The second starts anew after each read, so this ends when the client closes or falls
        // silent for that long, or at the admission's deadline.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(1));
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(4096), [self = this->shared_from_this()](
                                                           beast::error_code ec, std::size_t) {
            if (!ec) self->Linger();
        });
    }

    void Respond(Response res) {
        if (Overflow()) res.keep_alive(false);  // one answer, then its descriptor is free again
        // async_write uses the response until it completes, so the handler shares ownership of it.
        auto sp = std::make_shared<Response>(std::move(res));
        http::async_write(stream_, *sp,
                          [self = this->shared_from_this(), sp](beast::error_code ec, std::size_t) {
                              if (ec) return;
                              // True when the answer does not keep the connection alive, as for an
                              // overflow session.
                              if (sp->need_eof()) return self->DoShutdown();
                              self->DoRead();
                          });
    }

    void DoShutdown() {
        beast::error_code ignored;
        if constexpr (kTls) {
            // Bounds the wait for the client's part of the TLS closing exchange.
            beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            // Only sending ends, so the client sees the end of the stream while Linger can still
            // read.
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    Context& ctx_;
    Stream stream_;
    Admission::Ticket ticket_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    RateMeter requests_;  // this connection's HTTP requests
    int refused_ = 0;     // 429s in a row
};

}  // namespace

// The stream type is fixed at compile time, so the choice between TLS and plain is made here, once
// per connection. After Run returns, only the pending handlers keep the session alive.
void StartHttpSession(Context& ctx, tcp::socket socket, Admission::Ticket ticket) {
    if (ctx.tls) {
        std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(ctx, std::move(socket),
                                                                            std::move(ticket))
            ->Run();
    } else {
        std::make_shared<HttpSession<beast::tcp_stream>>(ctx, std::move(socket), std::move(ticket))
            ->Run();
    }
}

}  // namespace roomserver::net
