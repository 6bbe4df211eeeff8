#pragma once
// For the attack tests: the /metrics of a server started through support::ServerProcess (with
// its own open-file limit where a test needs one), and a control room of paired clients whose
// delivery latency shows whether an attack slows everybody, raw sockets and newcomers that
// speak the protocol by hand, and the fixture that measures the control room under an attack.
// Every wait is bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/processes.h"
#include "test_support.h"

namespace roomtest {

// GET /metrics of a server on loopback, "" on failure.
std::string Metrics(const support::ServerProcess& server);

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

    std::unique_ptr<support::ServerProcess> server_;
    ControlRoom control_;
    double quiet_ = 0;
};

}  // namespace roomtest
