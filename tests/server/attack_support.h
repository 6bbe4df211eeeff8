#pragma once
// For the attack tests: the server binary as a child process with its own open-file limit,
// and a control room of paired clients whose delivery latency shows whether an attack slows
// everybody. Every wait is bounded; the child is stopped by its pid.
#include <sys/types.h>

#include <chrono>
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
    std::string Metrics() const;  // GET /metrics, "" on failure
    void Kill();                  // SIGKILL: gone at once, nothing said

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

}  // namespace roomtest
