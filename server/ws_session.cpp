// One room WebSocket: reads text frames into the hub, writes the hub's notices in order from a
// queue, and closes with a reason when the hub says so. Beast's keep-alive pings find peers
// that stopped answering; a read then fails and the hub hears the connection is gone.
#include "ws_session.h"

#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <memory>

namespace roomserver::net {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

// The plain WebSocket's socket, bound to the io_context's own executor rather than the
// type-erased one: every completion handler is dispatched without going through a wrapper.
using tcp = boost::asio::ip::tcp;
using BareSocket = boost::asio::basic_stream_socket<tcp, boost::asio::io_context::executor_type>;

websocket::close_code CloseCodeFor(ErrorCode code) {
    switch (code) {
        case ErrorCode::ServerShutdown:
            return websocket::close_code::going_away;
        case ErrorCode::ClientDisconnect:
            return websocket::close_code::normal;
        case ErrorCode::ServerFull:
            return websocket::close_code::try_again_later;
        default:
            return websocket::close_code::policy_error;
    }
}

template <class Stream>
class WsSession final : public Peer, public std::enable_shared_from_this<WsSession<Stream>> {
  public:
    WsSession(Context& ctx, Stream&& stream, Admission::Ticket ticket)
        : ctx_(ctx), ws_(std::move(stream)), ticket_(std::move(ticket)) {}

    void Start(UpgradeRequest request) {
        bool overflow = ticket_.verdict() == Admission::Verdict::Overflow;
        websocket::stream_base::timeout t;
        // The handshake time also bounds the closing handshake of a `server_full` answer: its
        // descriptor is soon needed for the next newcomer.
        t.handshake_timeout = overflow ? std::chrono::milliseconds(250) : std::chrono::seconds(10);
        t.idle_timeout = ctx_.limits.heartbeat;
        t.keep_alive_pings = true;
        ws_.set_option(t);
        ws_.read_message_max(ctx_.limits.maxFrameBytes);
        ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& res) {
            res.set(http::field::server, "tarabel515-server");
        }));
        // Pings and pongs spend the rate budget like messages.
        ws_.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (attached_ && kind != websocket::frame_type::close)
                ctx_.hub.OnControlFrame(*this, Clock::now(), kind == websocket::frame_type::ping);
        });
        ticket_.OnExpire([weak = this->weak_from_this()] {
            if (auto self = weak.lock()) self->Expire();
        });
        ws_.async_accept(request, beast::bind_front_handler(&WsSession::OnAccept, Self()));
    }

    void Send(SharedText text) override {
        if (finished_ || closeStarted_) return;
        queuedBytes_ += text.size();
        if (queuedBytes_ > ctx_.limits.maxOutboundBytes) {
            Metrics::Count(ctx_.metrics.disconnects, ErrorCode::SlowConsumer);
            Abort();
            return;
        }
        queue_.push_back(std::move(text));
        if (!writing_) DoWrite();
    }

    void Close(ErrorCode code, const std::string& reason) override {
        closeWanted_ = true;
        closeCode_ = code;
        closeReason_ = reason.substr(0, 120);  // a close frame holds at most 123 bytes of reason
        if (!writing_ && queue_.empty()) DoClose();
    }

    void Cut() override {
        Abort();
        Finish(Hub::Gone::Closed);
    }

  private:
    std::shared_ptr<WsSession> Self() { return this->shared_from_this(); }

    void OnAccept(beast::error_code ec) {
        if (ec) return;  // never attached: nothing to tell the hub
        if (ticket_.verdict() == Admission::Verdict::Overflow) {
            // Beyond the limit: told so and closed; the close handshake reads what comes.
            ctx_.hub.RefuseFull(*this);
            return;
        }
        attached_ = true;
        ctx_.hub.Attach(*this, Clock::now(), ticket_.address());
        DoRead();
    }

    void Expire() {
        if (attached_) {
            ctx_.hub.ConnectDeadlinePassed(*this);
        } else {
            Abort();  // still in the WebSocket handshake
        }
    }

    // A read waits with its buffer already made, so a connection keeps only a small one
    // between messages and grows it for the few that are longer.
    static constexpr std::size_t kReadStep = 256;

    void DoRead() {
        ws_.async_read_some(buffer_, kReadStep,
                            beast::bind_front_handler(&WsSession::OnRead, Self()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec) {
            // Frames the WebSocket layer refuses and closes itself: 1009 too big, 1007 text
            // that is not UTF-8, 1002 a broken frame.
            if (ec == websocket::error::message_too_big ||
                ec == websocket::error::bad_frame_payload ||
                ec == websocket::condition::protocol_violation) {
                ctx_.metrics.rejectedFrames.fetch_add(1, std::memory_order_relaxed);
                Metrics::Count(ctx_.metrics.refusals, ErrorCode::FrameRejected);
                Metrics::Count(ctx_.metrics.disconnects, ErrorCode::FrameRejected);
                return Finish(Hub::Gone::Closed);
            }
            // A close frame is the client's goodbye; anything else is a drop (a broken or
            // silent socket, or one the server cut).
            return Finish(ec == websocket::error::closed ? Hub::Gone::Closed : Hub::Gone::Dropped);
        }
        if (!ws_.is_message_done()) return DoRead();  // the rest of a longer message
        auto now = Clock::now();
        if (!ws_.got_text()) {
            ctx_.hub.OnRejectedFrame(*this, "binary frames are not accepted", now);
        } else {
            auto data = buffer_.cdata();
            ctx_.hub.OnText(
                *this, std::string_view(static_cast<const char*>(data.data()), data.size()), now);
            if (state.connected) ticket_.Connected();
        }
        buffer_.consume(buffer_.size());
        if (buffer_.capacity() > kReadStep) buffer_.shrink_to_fit();  // back to a small one
        DoRead();
    }

    void DoWrite() {
        writing_ = true;
        ws_.text(true);
        ws_.async_write(boost::asio::buffer(queue_.front().data(), queue_.front().size()),
                        beast::bind_front_handler(&WsSession::OnWrite, Self()));
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        writing_ = false;
        if (ec || finished_) return Finish(Hub::Gone::Dropped);
        queuedBytes_ -= queue_.front().size();
        queue_.pop_front();
        if (!queue_.empty()) {
            DoWrite();
        } else if (closeWanted_) {
            DoClose();
        }
    }

    void DoClose() {
        if (closeStarted_ || finished_) return;
        closeStarted_ = true;
        ws_.async_close(websocket::close_reason(CloseCodeFor(closeCode_), closeReason_),
                        beast::bind_front_handler(&WsSession::OnClose, Self()));
    }

    void OnClose(beast::error_code) {
        Abort();
        Finish(Hub::Gone::Closed);
    }

    void Abort() {
        beast::error_code ignored;
        Socket().close(ignored);
    }

    auto& Socket() {
        if constexpr (std::is_same_v<Stream, BareSocket>) {
            return ws_.next_layer();
        } else {
            return beast::get_lowest_layer(ws_).socket();
        }
    }

    void Finish(Hub::Gone how) {
        if (finished_) return;
        finished_ = true;
        queue_.clear();
        if (attached_) ctx_.hub.Detach(*this, how);
    }

    Context& ctx_;
    // No compression is offered, so none of its state is carried either.
    websocket::stream<Stream, false> ws_;
    Admission::Ticket ticket_;
    beast::flat_buffer buffer_;
    FifoQueue<SharedText> queue_;
    std::size_t queuedBytes_ = 0;
    bool attached_ = false, writing_ = false, finished_ = false;
    bool closeWanted_ = false, closeStarted_ = false;
    ErrorCode closeCode_ = ErrorCode::None;
    std::string closeReason_;
};

}  // namespace

void StartWebSocket(Context& ctx, beast::tcp_stream stream, UpgradeRequest request,
                    Admission::Ticket ticket) {
    // A bare socket under the WebSocket: the HTTP stream wraps every read and write in its
    // timeout bookkeeping even with no timeout set, and the WebSocket keeps its own idle timer.
    tcp::socket socket = stream.release_socket();
    beast::error_code ec;
    const tcp protocol = socket.local_endpoint(ec).protocol();
    if (ec) return;  // the peer is already gone
    const tcp::socket::native_handle_type fd = socket.release(ec);
    if (ec) return;
    BareSocket bare(ctx.ioc.get_executor(), protocol, fd);
    std::make_shared<WsSession<BareSocket>>(ctx, std::move(bare), std::move(ticket))
        ->Start(std::move(request));
}

void StartWebSocket(Context& ctx, beast::ssl_stream<beast::tcp_stream> stream,
                    UpgradeRequest request, Admission::Ticket ticket) {
    std::make_shared<WsSession<beast::ssl_stream<beast::tcp_stream>>>(ctx, std::move(stream),
                                                                      std::move(ticket))
        ->Start(std::move(request));
}

}  // namespace roomserver::net
