#pragma once
// The real tarabel515-server as a child process on a free loopback port, and plain HTTP to it
// through libcurl. The child's output goes to a file the test can read; it is stopped by its pid.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace servicestest {

class ServerProcess {
  public:
    // Starts the binary with `args` plus --port 0 and waits (up to 5 s) for its address.
    ServerProcess(std::vector<std::string> args, std::string logFile);
    ~ServerProcess();  // SIGTERM, then waits
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ok() const { return port_ != 0; }
    uint16_t port() const { return port_; }
    std::string Url(const std::string& path) const;
    void Stop();  // SIGTERM and wait
    void Kill();  // SIGKILL and wait: no chance to finish anything
    std::string Output() const;

  private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    std::string logFile_;
};

struct HttpAnswer {
    long status = 0;  // 0: no answer at all
    std::string body;
};

HttpAnswer HttpGet(const std::string& url);
HttpAnswer HttpPost(const std::string& url, const std::string& body);

// A fresh folder under the system's temporary folder, removed by the destructor.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace servicestest
