#pragma once
// For the attack tests: the /metrics of a server started through support::ServerProcess (with
// its own open-file limit where a test needs one), and a control room of paired clients whose
// delivery latency shows whether an attack slows everybody. Every wait is bounded.
#include <chrono>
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

}  // namespace roomtest
