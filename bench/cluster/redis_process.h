#pragma once
// redis-server as a child process on a loopback port, pinned to a core, with its CPU time read
// from /proc so what Redis spends can be told apart from what the nodes spend.
#include <sys/types.h>

#include <string>
#include <vector>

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
// Seconds the threads of a process were ready to run but waited for their CPU (schedstat).
double RunQueueWaitSeconds(pid_t pid);
// This process's children running `comm` (as /proc shows it, cut to 15 characters).
std::vector<pid_t> ChildrenNamed(const std::string& comm);
// Keeps the calling process off the CPUs from `first` to `first + count - 1`.
void AvoidCpus(int first, int count);

}  // namespace bench
