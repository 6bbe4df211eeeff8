#pragma once
// For the attack tests: the server binary as a child process with its own open-file limit,
// and a control room of paired clients whose delivery latency shows whether an attack slows
// everybody. Every wait is bounded; the child is stopped by its pid.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

namespace roomtest {

class ServerChild {
  public:
    // Starts the server on a free loopback port with RLIMIT_NOFILE = `openFiles` (0: inherit).
    ServerChild(std::vector<std::string> args, int openFiles);
    ~ServerChild();  // SIGTERM, then waits
    bool ok() const { return port_ != 0; }
    uint16_t port() const { return port_; }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/rooms"; }
    std::string Metrics() const;                   // GET /metrics, "" on failure
    void Kill();                                   // SIGKILL: gone at once, nothing said
    void Terminate();                              // SIGTERM, without waiting
    bool Exited(std::chrono::milliseconds limit);  // waits for the child to end

  private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// The value of one /metrics line ("tarabel_strikes_total"), or -1.
double MetricValue(const std::string& metrics, const std::string& name);

// `pairs` rooms of two game clients; one side sends changes, the other's arrival is timed.
class ControlRoom {
  public:
    bool Open(const std::string& url, int pairs);
    // Sends `perSecond` changes per room for `seconds`; returns the p99 delivery time in ms.
    double MeasureP99(double seconds, double perSecond = 5);

  private:
    std::vector<std::unique_ptr<TestClient>> senders_, receivers_;
};

inline constexpr const char* kConnect =
    R"({"type":"connect","appId":"tarabel515","appVersion":"1.0.0"})";

// Near its quiet figure: five times it, or 50 ms, whichever is more.
inline double Allowed(double quiet) {
    return std::max(5 * quiet, 50.0);
}

// A raw TCP socket from `from` to the server that sends whatever it is told.
struct RawSocket {
    RawSocket(uint16_t port, const char* from);
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;
    void Send(const std::string& bytes) const;
    int fd = -1;
};

// The WebSocket upgrade request of /rooms.
std::string Upgrade(uint16_t port);
// Reads until `done` holds for what arrived, for at most two seconds.
std::string ReadUntil(int fd, const std::function<bool(const std::string&)>& done);

// A newcomer speaking the protocol over a bare socket from `from` (so a plain HTTP answer can
// be seen too): how long until it is connected, told server_full, or refused with a 429.
struct Answer {
    bool answered = false;
    std::string how;
    double ms = 0;
};
Answer Newcomer(uint16_t port, const char* from = "127.0.0.1");

// The server binary and a control room of five pairs, measured quiet and under an attack.
class Attack : public ::testing::Test {
  protected:
    void Start(std::vector<std::string> args, int openFiles = 0);
    // Runs `attack` on its own thread while the control room is measured for `seconds`.
    double UnderAttack(double seconds, const std::function<void(std::atomic<bool>&)>& attack);

    std::unique_ptr<ServerChild> server_;
    ControlRoom control_;
    double quiet_ = 0;
};

}  // namespace roomtest
