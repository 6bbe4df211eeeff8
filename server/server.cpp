/*
 * Runs the server around one event loop: it accepts TCP connections, lets admission judge each
 * one, hands the admitted to an HTTP session and answers the refused itself with a short fixed
 * reply. Start prepares TLS, the services, the listening socket and the cluster directory in that
 * order, then arms the accept loop and two sweep timers, whose handlers run once Run or
 * RunInBackground drives the loop. The hub and the timers are used on the loop thread without
 * locks, so Stop and Counts post their work there. BeginStop ends it all: it stops accepting,
 * shuts the hub down and polls until the clients are gone or the grace time is over.
 */
#include "server.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <future>
#include <optional>
#include <thread>
#include <utility>

#include "cluster/redis_directory.h"
#include "hub.h"
#include "net.h"

namespace roomserver {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using platform::room::ErrorCode;

// Members are built in the order they are declared and destroyed in reverse. So config must stay
// ahead of hub and admission, which take its limits, and ioc ahead of the acceptor and timers that
// run on it. Handlers still queued go with ioc, while the hub and admission still exist.
struct Server::Impl {
    explicit Impl(ServerConfig c)
        : config(WithDescriptorLimit(std::move(c))),
          hub(config.limits, config.appIds, metrics),
          admission(config.limits.maxConnections, config.limits, metrics),
          acceptor(ioc),
          retryTimer(ioc),
          sweepTimer(ioc),
          admissionTimer(ioc),
          stopTimer(ioc),
          cutTimer(ioc),
          services(WithSharedBoards(config.services, config.cluster)),
          ctx{ioc, hub, admission, metrics, config.limits, nullptr, {}, &services, {}, false} {
        // Reads the hub, so it must be called on the loop thread. The directory is checked at each
        // call because it is created only later, in StartDirectory.
        ctx.renderMetrics = [this] {
            std::string text = RenderMetrics(metrics, hub.Counts()) + services.RenderMetrics();
            return directory ? text + directory->MetricsText() : text;
        };
        ctx.httpLimits = &httpLimits;
        // Opened while descriptors are still free, so that AcceptFailed has one to give up later.
        spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    ~Impl() {
        if (spare >= 0) ::close(spare);
    }

    // Every connection is a descriptor: never promise more than the process may open.
    static ServerConfig WithDescriptorLimit(ServerConfig c) {
        // The open-file limit is read once, here, which is why main raises it before it builds the
        // Server.
        c.limits.maxConnections =
            ConnectionLimitFor(c.limits.maxConnections, OpenFileLimit(), OpenDescriptors());
        return c;
    }

    // A cluster's nodes answer one board: theirs live in the directory's Redis.
    static services::ServicesConfig WithSharedBoards(services::ServicesConfig s,
                                                     const ClusterConfig& cluster) {
        // Overwrites whatever the services' own settings held, also with empty values when there
        // is no cluster.
        s.redisUrl = cluster.redisUrl;
        s.redisSecrets = cluster.redisSecrets;
        s.redisTimeout = cluster.redisTimeout;
        return s;
    }

    // The services get a function that queues work on the loop. post may be called from any thread
    // and never runs the work inside the call itself.
    bool OpenServices(std::string& error) {
        return services.Open(error,
                             [this](std::function<void()> f) { asio::post(ioc, std::move(f)); });
    }

    // With neither file the server speaks plain ws and http; with only one of them Start fails and
    // nothing listens.
    bool OpenTls(std::string& error) {
        if (config.tlsCertFile.empty() && config.tlsKeyFile.empty()) return true;
        if (config.tlsCertFile.empty() || config.tlsKeyFile.empty()) {
            error = "TLS needs both a certificate file and a key file";
            return false;
        }
        tls.emplace(asio::ssl::context::tls_server);
        // What remains is TLS 1.2 and newer.
        tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1);
        boost::system::error_code ec;
        tls->use_certificate_chain_file(config.tlsCertFile, ec);
        if (!ec) tls->use_private_key_file(config.tlsKeyFile, asio::ssl::context::pem, ec);
        if (ec) {
            error = "cannot use the TLS certificate or key: " + ec.message();
            return false;
        }
        // Set only after both files have loaded, since a non-null pointer is what makes the
        // sessions use TLS.
        ctx.tls = &*tls;
        return true;
    }

    // Without a Redis URL this is a single node and there is nothing to do. The hub is given the
    // directory only once it has started, so a failed start leaves the hub without one.
    bool StartDirectory(std::string& error) {
        if (config.cluster.redisUrl.empty()) return true;
        // Copied here and not earlier, because Start may just have filled in publicUrl.
        ClusterConfig c = config.cluster;
        directory = std::make_unique<RedisDirectory>(
            c, [this](std::function<void()> f) { asio::post(ioc, std::move(f)); });
        if (!directory->Start(error)) return false;
        hub.UseSharedDirectory(directory.get());
        ctx.healthy = [this] { return directory->Healthy(); };
        return true;
    }

    bool Listen(std::string& error) {
        boost::system::error_code ec;
        auto address = asio::ip::make_address(config.bind, ec);
        if (ec) {
            error = "bad bind address \"" + config.bind + "\"";
            return false;
        }
        tcp::endpoint endpoint(address, config.port);
        acceptor.open(endpoint.protocol(), ec);
        // Lets a restarted server bind while old connections of the same port still linger in
        // TIME_WAIT. Each step runs only if the one before succeeded, so ec keeps the first error
        // for the message.
        if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            error = "cannot listen on " + config.bind + ":" + std::to_string(config.port) + ": " +
                    ec.message();
            return false;
        }
        // With a configured port of 0 the system picks a free one, so the real number is asked
        // back from the socket; Port and Url report this one.
        port = acceptor.local_endpoint().port();
        return true;
    }

    // Keeps one accept pending: the handler asks for the next only after it has dealt with this
    // one. After a failure AcceptFailed takes over that duty. When the server is stopping the
    // chain ends, and a socket that still arrived is closed by its destructor.
    void Accept() {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || ctx.stopping) return;
            if (ec) return AcceptFailed(ec);
            Admit(std::move(socket));
            Accept();
        });
    }

    void Admit(tcp::socket socket) {
        boost::system::error_code ec;
        auto peer = socket.remote_endpoint(ec);
        if (ec) return;  // gone already
        Admission::Address from{};
        auto address = peer.address();
        // Gives IPv4 and IPv6 clients one 16-byte form, so an IPv4 client has the same key whether
        // the listener is IPv4 or takes both. The mapped form is ten zero bytes, two bytes of ff,
        // then the four IPv4 bytes.
        auto v6 = address.is_v4() ? asio::ip::make_address_v6(asio::ip::v4_mapped, address.to_v4())
                                  : address.to_v6();
        from = v6.to_bytes();
        Admission::Ticket ticket = admission.Admit(from, Clock::now());
        switch (ticket.verdict()) {
            case Admission::Verdict::Full:
                metrics.serverFull.fetch_add(1, std::memory_order_relaxed);
                Metrics::Count(metrics.refusals, ErrorCode::ServerFull);
                return AnswerAndClose(std::move(socket), kFullAnswer);
            case Admission::Verdict::AddressCap:
                metrics.addressRefusals.fetch_add(1, std::memory_order_relaxed);
                return AnswerAndClose(std::move(socket), kAddressAnswer);
            case Admission::Verdict::AddressShare:
                metrics.addressRefusals.fetch_add(1, std::memory_order_relaxed);
                return AnswerAndClose(std::move(socket), kAddressShareAnswer);
            default:
                // Small frames then go out at once and do not wait to be joined with later ones. A
                // failure here is no reason to turn the client away, so ec is not looked at.
                socket.set_option(tcp::no_delay(true), ec);
                net::StartHttpSession(ctx, std::move(socket), std::move(ticket));
        }
    }

    // A fixed HTTP answer without a session. It waits (briefly) for the request first, since
    // closing with unread input would reset the connection and lose the answer. Beyond
    // kQuickAnswers at once the descriptor is needed more than the courtesy.
    struct QuickAnswer : std::enable_shared_from_this<QuickAnswer> {
        // Counts itself for as long as it lives, not just while it waits. It keeps only a view of
        // the answer, so the text must outlast it, as the constants below do.
        QuickAnswer(tcp::socket s, std::string_view a, std::size_t& n)
            : socket(std::move(s)), timer(socket.get_executor()), answer(a), count(n) {
            ++count;
        }
        ~QuickAnswer() { --count; }
        // Two handlers race, and each holds a reference that keeps the object alive. If input
        // comes first, the timer is cancelled and its handler does nothing. If 500 ms pass first,
        // the socket's wait is cancelled, but its handler runs all the same and ignores the error,
        // so a silent client gets its answer too.
        void Wait() {
            timer.expires_after(std::chrono::milliseconds(500));
            timer.async_wait([self = shared_from_this()](boost::system::error_code ec) {
                if (!ec) self->socket.cancel(ec);
            });
            socket.async_wait(tcp::socket::wait_read,
                              [self = shared_from_this()](boost::system::error_code) {
                                  self->timer.cancel();
                                  self->Drain();
                                  self->Write();
                                  self->Finish();
                              });
        }
        // Relies on the non-blocking mode set in AnswerAndClose: with nothing left to read,
        // read_some returns 0 and the loop ends. On a blocking socket it would hold up the whole
        // loop thread.
        void Drain() {
            boost::system::error_code ec;
            char scratch[4096];
            while (socket.read_some(asio::buffer(scratch), ec) > 0) {
            }
        }
        // One attempt is made, with errors ignored. Shutting down the sending side marks the end
        // of the answer before the socket is closed.
        void Write() {
            boost::system::error_code ec;
            socket.write_some(asio::buffer(answer.data(), answer.size()), ec);
            socket.shutdown(tcp::socket::shutdown_send, ec);
        }
        void Finish() {
            boost::system::error_code ec;
            socket.close(ec);
        }
        tcp::socket socket;
        asio::steady_timer timer;
        std::string_view answer;
        std::size_t& count;
    };

    void AnswerAndClose(tcp::socket socket, std::string_view answer) {
        boost::system::error_code ec;
        socket.non_blocking(true, ec);
        auto quick = std::make_shared<QuickAnswer>(std::move(socket), answer, quickAnswers);
        // The new answer has already counted itself, so exactly kQuickAnswers may wait at once and
        // the next is written without waiting.
        if (quickAnswers > kQuickAnswers) {
            quick->Drain();
            quick->Write();
            return quick->Finish();
        }
        quick->Wait();
    }

    // A newcomer that could not be accepted stays in the kernel's queue, so trying again at once
    // would fail again at once. Either the spare descriptor is spent to take that one out and
    // answer it, or accepting pauses for 10 ms.
    void AcceptFailed(boost::system::error_code ec) {
        metrics.acceptFailures.fetch_add(1, std::memory_order_relaxed);
        LogAcceptFailure(ec);
        bool outOfDescriptors = ec == asio::error::no_descriptors || ec.value() == ENFILE ||
                                ec.value() == ENOBUFS || ec.value() == ENOMEM;
        if (outOfDescriptors && spare >= 0) {
            // The spare descriptor makes room to take the newcomer and tell it.
            ::close(spare);
            spare = -1;
            boost::system::error_code e;
            tcp::socket socket = acceptor.accept(e);
            if (!e) {
                metrics.serverFull.fetch_add(1, std::memory_order_relaxed);
                Metrics::Count(metrics.refusals, ErrorCode::ServerFull);
                AnswerAndClose(std::move(socket), kFullAnswer);
            }
            // Taken back before the next accept could use it up. If it cannot be opened, accepting
            // goes on through the timer below.
            spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (spare >= 0) return Accept();
        }
        // Out of descriptors without a spare, or another failure: wait a little, not spin.
        retryTimer.expires_after(std::chrono::milliseconds(10));
        // BeginStop cancels this timer, and the error then keeps accepting from starting again.
        retryTimer.async_wait([this](boost::system::error_code e) {
            if (!e) Accept();
        });
    }

    // At most one line per ten seconds, with the count of failures it stands for.
    void LogAcceptFailure(boost::system::error_code ec) {
        // The first failure is reported at once as 1. If 40 more follow within ten seconds they
        // stay silent, and the next one after that is reported as 41. A time point of zero means
        // that nothing was reported yet.
        auto now = Clock::now();
        ++unloggedFailures;
        if (lastAcceptLog != Clock::time_point{} && now - lastAcceptLog < std::chrono::seconds(10))
            return;
        std::fprintf(stderr,
                     "tarabel515-server: accept failed: %s (%llu times since the last report)\n",
                     ec.message().c_str(), static_cast<unsigned long long>(unloggedFailures));
        unloggedFailures = 0;
        lastAcceptLog = now;
    }

    void SweepAdmission() {
        admissionTimer.expires_after(std::chrono::milliseconds(100));
        admissionTimer.async_wait([this](boost::system::error_code ec) {
            // The flag is needed besides the error: a timer that had already expired when
            // BeginStop cancelled it still calls its handler without an error, and would arm
            // itself again.
            if (ec || ctx.stopping) return;
            auto now = Clock::now();
            admission.Sweep(now);
            hub.ExpireHolds(now);  // a held seat ends within a tenth of a second of its time
            SweepAdmission();
        });
    }

    // The slower of the two sweeps. Each round is timed from the end of the last, so a long sweep
    // delays the next and never overlaps it.
    void Sweep() {
        sweepTimer.expires_after(std::chrono::seconds(1));
        sweepTimer.async_wait([this](boost::system::error_code ec) {
            if (ec || ctx.stopping) return;
            hub.Sweep(Clock::now());
            ReturnFreedMemory();
            Sweep();
        });
    }

    // Rooms, holds and their notices are many small blocks; once a good part of them is gone the
    // allocator is asked to give the free pages back, so a flood's memory does not stay.
    void ReturnFreedMemory() {
        // Compares an estimate with its highest value since the last trim. With 3000 rooms, 1000
        // connections and no notices the peak is 10240000 bytes; at 500 rooms and 100 connections
        // it is 1433600. The fall of 8806400 exceeds kTrimAfter, 8388608, so memory is trimmed.
        Gauges g = hub.Counts();
        std::size_t footprint = g.keptBytes + g.rooms * kRoomBytes + g.connections * kPeerBytes;
        if (footprint > footprintPeak) footprintPeak = footprint;
        if (footprintPeak - footprint < kTrimAfter) return;
        malloc_trim(0);
        // The peak starts over from here; otherwise every later sweep would trim again.
        footprintPeak = footprint;
    }

    // On the loop thread.
    void BeginStop() {
        // A signal and Stop may both ask for it; the second request changes nothing.
        if (ctx.stopping) return;
        // Set before anything is cancelled, so handlers already queued see it and do not start a
        // new round.
        ctx.stopping = true;
        boost::system::error_code ignored;
        acceptor.close(ignored);
        retryTimer.cancel();
        sweepTimer.cancel();
        admissionTimer.cancel();
        if (signals) signals->cancel();
        hub.Shutdown();
        // A client busy sending may be slow to finish the closing handshake: whoever is still
        // there well before the grace time is cut.
        auto start = Clock::now();
        // A quarter of the grace time, but at most 500 ms: a grace of 1 s cuts after 250 ms, one
        // of 4 s after 500 ms.
        cutTimer.expires_after(std::min<Clock::duration>(config.shutdownGrace / 4, kCutAfter));
        cutTimer.async_wait([this](boost::system::error_code ec) {
            if (!ec) hub.CutAll();
        });
        WaitForClients(start + config.shutdownGrace);
    }

    // Looks every 10 ms whether the hub still counts a connection. Stopping the loop makes run
    // return and leaves the remaining handlers uncalled. With a grace time of zero the first look
    // already stops it.
    void WaitForClients(Clock::time_point deadline) {
        if (hub.Counts().connections == 0 || Clock::now() >= deadline) {
            cutTimer.cancel();
            ioc.stop();
            return;
        }
        stopTimer.expires_after(std::chrono::milliseconds(10));
        stopTimer.async_wait(
            [this, deadline](boost::system::error_code) { WaitForClients(deadline); });
    }

    static constexpr auto kCutAfter = std::chrono::milliseconds(500);
    // Assumed costs of a room and a connection, not measured ones; they serve only to judge when a
    // trim is worthwhile.
    static constexpr std::size_t kRoomBytes = 2048, kPeerBytes = 4096;
    static constexpr std::size_t kTrimAfter = 8 * 1024 * 1024;
    // Content-Length must match the body in each of these answers: here 11 letters and signs plus
    // the line break make 12.
    static constexpr std::string_view kFullAnswer =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n"
        "Retry-After: 5\r\nConnection: close\r\n\r\nserver_full\n";
    static constexpr std::string_view kAddressAnswer =
        "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain\r\nContent-Length: 28\r\n"
        "Retry-After: 5\r\nConnection: close\r\n\r\ntoo many pending connections";
    static constexpr std::string_view kAddressShareAnswer =
        "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain\r\nContent-Length: 38\r\n"
        "Retry-After: 5\r\nConnection: close\r\n\r\ntoo many connections from this address";

    Metrics metrics;
    ServerConfig config;
    Hub hub;
    Admission admission;  // outlives the loop, whose sessions hold its tickets
    HttpLimits httpLimits{config.limits};
    std::optional<asio::ssl::context> tls;  // outlives the loop, whose sessions use it
    asio::io_context ioc{1};
    // A cluster node's shared directory; it posts its answers to the loop, so it stops first.
    std::unique_ptr<RedisDirectory> directory;
    tcp::acceptor acceptor;
    asio::steady_timer retryTimer, sweepTimer, admissionTimer, stopTimer, cutTimer;
    services::Services services;
    int spare = -1;  // a descriptor given up to answer a newcomer when none is left
    std::size_t quickAnswers = 0;
    Clock::time_point lastAcceptLog{};
    uint64_t unloggedFailures = 0;
    std::size_t footprintPeak = 0;
    std::optional<asio::signal_set> signals;
    net::Context ctx;
    uint16_t port = 0;
    // Makes a second Start return at once, and Stop do nothing on a server that never started.
    bool started = false;
    std::thread thread;
};

Server::Server(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Server::~Server() {
    Stop();
}

// The order matters: the directory comes after Listen because the default public URL needs the
// real port. On failure the reason is in error and started stays false.
bool Server::Start(std::string& error) {
    if (impl_->started) return true;
    if (!impl_->OpenTls(error) || !impl_->OpenServices(error) || !impl_->Listen(error))
        return false;
    // A node that is not told how clients reach it is reached where it listens.
    if (impl_->config.cluster.publicUrl.empty()) impl_->config.cluster.publicUrl = Url();
    if (!impl_->StartDirectory(error)) return false;
    impl_->started = true;
    impl_->Accept();
    impl_->Sweep();
    impl_->SweepAdmission();
    return true;
}

// 0 until Listen has succeeded.
uint16_t Server::Port() const {
    return impl_->port;
}

std::string Server::Url() const {
    std::string host = impl_->config.bind;
    // An IPv6 address has colons of its own, so the brackets are needed to set it apart from the
    // port.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(impl_->tls ? "wss://" : "ws://") + host + ":" + std::to_string(Port()) +
           "/rooms";
}

// Replaces the default action of both signals, which would end the process without telling the
// clients. The wait is armed once, so only the first signal starts a stop.
void Server::StopOnSignals() {
    impl_->signals.emplace(impl_->ioc, SIGTERM, SIGINT);
    impl_->signals->async_wait([this](boost::system::error_code ec, int) {
        if (!ec) impl_->BeginStop();
    });
}

// Blocks until WaitForClients stops the loop. The directory is stopped after that, when no handler
// of the hub is running any more.
void Server::Run() {
    impl_->ioc.run();
    if (impl_->directory) impl_->directory->Stop();
}

// The thread has to be joined before Impl is destroyed, or the program would terminate; Stop does
// that, and the destructor calls Stop.
void Server::RunInBackground() {
    impl_->thread = std::thread([this] { impl_->ioc.run(); });
}

// Works from another thread by posting the stop to the loop. With RunInBackground it returns once
// the loop has ended; with Run there is no thread to join, so it only queues the request.
void Server::Stop() {
    if (!impl_->started) return;
    asio::post(impl_->ioc, [this] { impl_->BeginStop(); });
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Refers to the live counters, which are atomic and may be read while the loop raises them. The
// reference is good only as long as the Server.
const Metrics& Server::metrics() const {
    return impl_->metrics;
}

// Must not be called on the loop thread: it would wait for a handler that cannot run until it
// returns. If the loop does not answer within 5 seconds, as when it is not running, all gauges
// come back as 0. The promise is shared so that a late handler still has somewhere to put its
// answer.
Gauges Server::Counts() {
    auto answer = std::make_shared<std::promise<Gauges>>();
    auto future = answer->get_future();
    asio::post(impl_->ioc, [this, answer] { answer->set_value(impl_->hub.Counts()); });
    if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return {};
    return future.get();
}

}  // namespace roomserver
