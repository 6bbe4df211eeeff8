#pragma once
// A real redis-server for the boards of a cluster: a child process on a free loopback port that
// logs every write to an append-only file in its own folder (as a served cluster runs it), so a
// restart on the same folder finds the boards again. Stopped by its pid.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace servicestest {

uint16_t FreeLoopbackPort();

class RedisProcess {
  public:
    explicit RedisProcess(std::string folder);  // starts it; ok() tells whether it answers
    ~RedisProcess();                            // SIGTERM, then waits
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool ok() const { return pid_ > 0; }
    uint16_t port() const { return port_; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    void Kill();  // SIGKILL: no chance to write anything more
    // Stopped and continued: connections stay open but nothing is answered meanwhile.
    void Pause();
    void Resume();
    bool Restart();  // on the same port and folder, after a Kill or not; true once it answers

  private:
    bool Launch();

    std::string folder_;
    uint16_t port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace servicestest
