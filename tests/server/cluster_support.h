#pragma once
// For the cluster tests: redis-server and room-service nodes as child processes on free
// loopback ports (stopped by their pids, or killed with SIGKILL to play a crash), and nodes in
// this process that share one Redis. Every wait is bounded.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

namespace roomtest {

uint16_t FreeLoopbackPort();

// A child process whose first stdout line (up to `ready`) says it serves.
class Child {
  public:
    Child() = default;
    ~Child();  // SIGTERM, then waits
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool Start(std::vector<std::string> argv);
    void Kill();  // SIGKILL: gone at once, nothing said
    void Signal(int signal);
    void Stop();  // SIGTERM and wait
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

class RedisChild {
  public:
    RedisChild();  // on a free port; ok() tells whether it answers
    bool ok() const { return ok_; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    void Kill() { child_.Kill(); }
    bool Restart();  // the same port, empty (no persistence in tests)
    // Stopped and continued: reachable but silent meanwhile, its data kept.
    void Pause() { child_.Signal(SIGSTOP); }
    void Resume() { child_.Signal(SIGCONT); }

  private:
    bool Launch();
    uint16_t port_ = 0;
    bool ok_ = false;
    Child child_;
};

// A node of the cluster as a child process, for the tests that kill one.
class NodeChild {
  public:
    explicit NodeChild(const std::string& redisUrl);
    bool ok() const { return port_ != 0; }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/rooms"; }
    void Kill() { child_.Kill(); }

  private:
    uint16_t port_ = 0;
    Child child_;
};

// Nodes in this process sharing the directory at `redisUrl`.
roomserver::ServerConfig NodeConfig(const std::string& redisUrl);
std::vector<std::unique_ptr<TestServer>> StartNodes(const std::string& redisUrl, int count);

// GET of a path on a loopback port: the status and body ("" and 0 on failure).
struct HttpAnswer {
    int status = 0;
    std::string body;
};
HttpAnswer HttpGet(uint16_t port, const std::string& path);

}  // namespace roomtest
