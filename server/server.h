#pragma once
// The room service as one object: binds, serves WebSocket rooms and HTTP health and metrics on
// one port, and stops cleanly, telling every client why. Tests run it in-process on an
// ephemeral loopback port; tarabel515-server's main() runs it on the main thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cluster/cluster_config.h"
#include "metrics.h"
#include "service_limits.h"
#include "services.h"

namespace roomserver {

inline constexpr uint16_t kDefaultPort = 7515;

struct ServerConfig {
    std::string bind = "127.0.0.1";
    uint16_t port = kDefaultPort;  // 0: any free port (see Server::Port)
    std::string tlsCertFile;       // both set: TLS only (wss:// and https://)
    std::string tlsKeyFile;
    std::vector<std::string> appIds{"tarabel515"};
    Limits limits;
    std::chrono::milliseconds shutdownGrace{2000};  // for clients to receive the goodbye
    services::ServicesConfig services;              // leaderboards, call-home, event log
    ClusterConfig cluster;                          // a node of a cluster when it names a directory
};

class Server {
  public:
    explicit Server(ServerConfig config);
    ~Server();  // stops and joins a background loop
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and listens. False with a reason when the address, port or TLS files are unusable.
    bool Start(std::string& error);
    uint16_t Port() const;
    std::string Url() const;  // ws://127.0.0.1:PORT/rooms (wss:// with TLS)

    void StopOnSignals();  // SIGTERM and SIGINT stop the server; call before Run
    void Run();            // serves on this thread until stopped
    void RunInBackground();
    // Tells clients, closes them (waiting up to the grace time), ends the loop. Any thread.
    void Stop();

    const Metrics& metrics() const;
    Gauges Counts();  // connections, rooms, lobbies; from any thread while running

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace roomserver
