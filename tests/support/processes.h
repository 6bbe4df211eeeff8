#pragma once
// The real programs the tests talk to, as child processes on free loopback ports: the room
// service and redis-server. Each is stopped by its pid when it goes; every wait is bounded.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// A port nothing listens on right now (another process may still take it before we bind it).
uint16_t FreeLoopbackPort();
// Until something accepts on the loopback port, at most `seconds`.
bool WaitListening(uint16_t port, double seconds);

struct ChildOptions {
    std::string outputFile;  // stdout and stderr appended here; empty: inherited
    int openFiles = 0;       // RLIMIT_NOFILE of the child; 0: inherited
    int pinCpu = -1;         // the only CPU the child may run on; -1: any
};

// One child process, run with execvp (a bare name is looked up on PATH).
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();  // Stop()
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(std::vector<std::string> argv, const ChildOptions& options = {});
    void Stop();  // SIGTERM (and SIGCONT, should it be paused), then waits
    void Kill();  // SIGKILL and waits: gone at once, nothing said
    void Signal(int signal);
    bool Exited();  // it ended by itself; reaps it
    // How the last child that Exited() reaped ended, as waitpid tells it (-1: none reaped).
    int ExitStatus() const { return status_; }
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// tarabel515-server with `args` plus `--bind 127.0.0.1 --port 0`; the constructor waits (up
// to 5 s) for the address it prints. Its output goes to `logFile` (a temporary file of its
// own, removed with it, when empty), which Output() reads.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> args = {}, std::string logFile = {},
                           ChildOptions options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ok() const { return port_ != 0; }
    uint16_t port() const { return port_; }
    pid_t pid() const { return child_.pid(); }
    std::string RoomsUrl() const;                        // ws://127.0.0.1:PORT/rooms
    std::string HttpUrl(const std::string& path) const;  // http://127.0.0.1:PORT/path
    std::string Output() const;                          // what this server wrote so far
    void Stop() { child_.Stop(); }
    void Kill() { child_.Kill(); }
    void Signal(int signal) { child_.Signal(signal); }

  private:
    ChildProcess child_;
    std::string logFile_;
    bool ownLog_ = false;
    std::size_t logStart_ = 0;  // the file may hold an earlier server's lines
    uint16_t port_ = 0;
};

// A fresh folder under the system's temporary folder, removed by the destructor.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// How Redis lets clients in, for the tests of a node's password and TLS. The password goes into
// a config file in Redis's folder, never on its command line; with TLS Redis listens for
// rediss:// only, with a certificate for 127.0.0.1 from a CA made in its folder (CaFile()).
struct RedisSecurity {
    std::string password;  // empty: none asked
    bool tls = false;
};

// redis-server on a free loopback port. With a folder it logs every write to an append-only
// file there (as a served cluster runs it), so a restart on the same folder finds the data
// again; without one it keeps nothing. `extra` goes on its command line.
class RedisProcess {
  public:
    explicit RedisProcess(std::string folder = {}, std::vector<std::string> extra = {},
                          RedisSecurity security = {});
    ~RedisProcess() = default;
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool ok() const { return ok_; }
    uint16_t port() const { return port_; }
    pid_t pid() const { return child_.pid(); }
    // redis:// or rediss://, with no password in it.
    std::string Url() const {
        return (security_.tls ? "rediss://127.0.0.1:" : "redis://127.0.0.1:") +
               std::to_string(port_);
    }
    std::string CaFile() const { return files_ + "/tls/ca.crt"; }  // with tls
    void Kill() { child_.Kill(); }
    // Stopped and continued: connections stay open but nothing is answered meanwhile.
    void Pause();
    void Resume();
    bool Restart();  // on the same port (and folder), after a Kill or not; true once it answers

  private:
    bool Launch();
    bool MakeCertificates();

    std::string folder_;
    std::vector<std::string> extra_;
    RedisSecurity security_;
    TempDir own_;        // the config file and certificates when there is no folder
    std::string files_;  // where they are
    uint16_t port_ = 0;
    bool ok_ = false;
    ChildProcess child_;
};

}  // namespace support
