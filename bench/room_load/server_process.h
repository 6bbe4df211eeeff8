#pragma once
// The server under test as a separate process, so its CPU and memory are its own, and its
// /metrics read over HTTP.
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

struct ServerSample {
    bool ok = false;
    double cpuSeconds = 0;
    double residentBytes = 0;
    double connections = 0;
    double rooms = 0;
    double messagesIn = 0, messagesOut = 0;
    double heldSeats = 0, keptBytes = 0;  // seats held for dropped guests, notices kept for them
};

class ServerProcess {
  public:
    // Starts the server binary with these arguments plus --port 0; reads the URL it prints.
    bool Spawn(const std::string& binary, const std::vector<std::string>& args, int pinCpu,
               std::string& error);
    // Uses a server that is already running.
    void Attach(const std::string& url);
    ~ServerProcess();  // SIGTERM to a spawned server, then waits for it

    const std::string& url() const { return url_; }
    ServerSample Sample() const;  // GET /metrics

  private:
    pid_t pid_ = -1;
    std::string url_, host_, port_;
};

}  // namespace bench
