#pragma once
// The real room service as a child process on a free loopback port, stopped by its pid.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace online_test {

class ServerProcess {
  public:
    // `options` go to the server after its address (e.g. {"--idle-timeout", "1"}).
    explicit ServerProcess(std::vector<std::string> options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const { return port_ != 0; }
    uint16_t port() const { return port_; }
    std::string Url() const;
    // Gone at once, without a goodbye to anyone: every connection is cut.
    void Kill();

  private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

}  // namespace online_test
