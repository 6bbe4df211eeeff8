#include "server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <csignal>
#include <cstdio>
#include <future>
#include <optional>
#include <thread>
#include <utility>

#include "hub.h"
#include "net.h"

namespace roomserver {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct Server::Impl {
    explicit Impl(ServerConfig c)
        : config(std::move(c)),
          hub(config.limits, config.appIds, metrics),
          acceptor(ioc),
          retryTimer(ioc),
          sweepTimer(ioc),
          stopTimer(ioc),
          ctx{ioc, hub, metrics, config.limits, nullptr, {}, false} {
        ctx.renderMetrics = [this] { return RenderMetrics(metrics, hub.Counts()); };
    }

    bool OpenTls(std::string& error) {
        if (config.tlsCertFile.empty() && config.tlsKeyFile.empty()) return true;
        if (config.tlsCertFile.empty() || config.tlsKeyFile.empty()) {
            error = "TLS needs both a certificate file and a key file";
            return false;
        }
        tls.emplace(asio::ssl::context::tls_server);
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
        ctx.tls = &*tls;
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
        if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            error = "cannot listen on " + config.bind + ":" + std::to_string(config.port) + ": " +
                    ec.message();
            return false;
        }
        port = acceptor.local_endpoint().port();
        return true;
    }

    void Accept() {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || ctx.stopping) return;
            if (ec) {
                // Out of descriptors and the like: wait a little instead of spinning.
                std::fprintf(stderr, "tarabel515-server: accept failed: %s\n",
                             ec.message().c_str());
                retryTimer.expires_after(std::chrono::milliseconds(100));
                retryTimer.async_wait([this](boost::system::error_code e) {
                    if (!e) Accept();
                });
                return;
            }
            socket.set_option(tcp::no_delay(true), ec);
            net::StartHttpSession(ctx, std::move(socket));
            Accept();
        });
    }

    void Sweep() {
        sweepTimer.expires_after(std::chrono::seconds(1));
        sweepTimer.async_wait([this](boost::system::error_code ec) {
            if (ec || ctx.stopping) return;
            hub.Sweep(Clock::now());
            Sweep();
        });
    }

    // On the loop thread.
    void BeginStop() {
        if (ctx.stopping) return;
        ctx.stopping = true;
        boost::system::error_code ignored;
        acceptor.close(ignored);
        retryTimer.cancel();
        sweepTimer.cancel();
        if (signals) signals->cancel();
        hub.Shutdown();
        WaitForClients(Clock::now() + config.shutdownGrace);
    }

    void WaitForClients(Clock::time_point deadline) {
        if (hub.Counts().connections == 0 || Clock::now() >= deadline) {
            ioc.stop();
            return;
        }
        stopTimer.expires_after(std::chrono::milliseconds(10));
        stopTimer.async_wait(
            [this, deadline](boost::system::error_code) { WaitForClients(deadline); });
    }

    ServerConfig config;
    Metrics metrics;
    Hub hub;
    std::optional<asio::ssl::context> tls;  // outlives the loop, whose sessions use it
    asio::io_context ioc{1};
    tcp::acceptor acceptor;
    asio::steady_timer retryTimer, sweepTimer, stopTimer;
    std::optional<asio::signal_set> signals;
    net::Context ctx;
    uint16_t port = 0;
    bool started = false;
    std::thread thread;
};

Server::Server(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Server::~Server() {
    Stop();
}

bool Server::Start(std::string& error) {
    if (impl_->started) return true;
    if (!impl_->OpenTls(error) || !impl_->Listen(error)) return false;
    impl_->started = true;
    impl_->Accept();
    impl_->Sweep();
    return true;
}

uint16_t Server::Port() const {
    return impl_->port;
}

std::string Server::Url() const {
    std::string host = impl_->config.bind;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(impl_->tls ? "wss://" : "ws://") + host + ":" + std::to_string(Port()) +
           "/rooms";
}

void Server::StopOnSignals() {
    impl_->signals.emplace(impl_->ioc, SIGTERM, SIGINT);
    impl_->signals->async_wait([this](boost::system::error_code ec, int) {
        if (!ec) impl_->BeginStop();
    });
}

void Server::Run() {
    impl_->ioc.run();
}

void Server::RunInBackground() {
    impl_->thread = std::thread([this] { impl_->ioc.run(); });
}

void Server::Stop() {
    if (!impl_->started) return;
    asio::post(impl_->ioc, [this] { impl_->BeginStop(); });
    if (impl_->thread.joinable()) impl_->thread.join();
}

const Metrics& Server::metrics() const {
    return impl_->metrics;
}

Gauges Server::Counts() {
    auto answer = std::make_shared<std::promise<Gauges>>();
    auto future = answer->get_future();
    asio::post(impl_->ioc, [this, answer] { answer->set_value(impl_->hub.Counts()); });
    if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return {};
    return future.get();
}

}  // namespace roomserver
