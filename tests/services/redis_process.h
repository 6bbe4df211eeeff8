#pragma once
// A real redis-server for the boards of a cluster: a child process on a free loopback port that
// logs every write to an append-only file in its own folder (as a served cluster runs it), so a
// restart on the same folder finds the boards again. Stopped by its pid.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace servicestest {

uint16_t FreeLoopbackPort();

// How Redis lets nodes in: a password (requirepass, read from a file in its folder rather than
// its command line) and TLS only (rediss://, with a certificate of a CA made in its folder for
// 127.0.0.1).
struct RedisSecurity {
    std::string password;  // empty: none asked
    bool tls = false;
};

class RedisProcess {
  public:
    // Starts it; ok() tells whether it answers.
    explicit RedisProcess(std::string folder, RedisSecurity security = {});
    ~RedisProcess();                            // SIGTERM, then waits
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool ok() const { return pid_ > 0; }
    uint16_t port() const { return port_; }
    // redis:// or rediss://, with no password in it.
    std::string Url() const {
        return (security_.tls ? "rediss://127.0.0.1:" : "redis://127.0.0.1:") + std::to_string(port_);
    }
    std::string CaFile() const { return folder_ + "/tls/ca.crt"; }  // with tls
    void Kill();  // SIGKILL: no chance to write anything more
    // Stopped and continued: connections stay open but nothing is answered meanwhile.
    void Pause();
    void Resume();
    bool Restart();  // on the same port and folder, after a Kill or not; true once it answers

  private:
    bool Launch();
    bool MakeCertificates();

    std::string folder_;
    RedisSecurity security_;
    uint16_t port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace servicestest
