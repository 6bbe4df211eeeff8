#pragma once
// redis-server as a child process on a loopback port, pinned to a core, with its CPU time read
// from /proc so what Redis spends can be told apart from what the nodes spend.
#include <sys/types.h>

#include <string>

namespace bench {

class RedisProcess {
  public:
    ~RedisProcess();  // SIGTERM, then waits
    bool Spawn(int port, int pinCpu, std::string& error);
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    double CpuSeconds() const;
    // Script calls Redis ran and the microseconds it spent inside them (INFO commandstats).
    struct Calls {
        double calls = 0, usec = 0;
    };
    Calls ScriptCalls() const;

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// CPU time (user + system) of a process, from /proc/PID/stat; 0 when unreadable.
double ProcessCpuSeconds(pid_t pid);
// Keeps the calling process off the CPUs from `first` to `first + count - 1`.
void AvoidCpus(int first, int count);

}  // namespace bench
