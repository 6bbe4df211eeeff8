/*
 * Starts Redis as a forked child, waits until its port accepts connections, and reads processor
 * costs from /proc and script costs from Redis's own statistics. Spawn comes first: it sets the
 * pid and port that CpuSeconds and ScriptCalls read, and the destructor ends the child by that
 * pid. ChildrenNamed finds pids that the free measuring functions can take. Times and call counts
 * are running totals, so an interval is the difference of two readings.
 */
#include "redis_process.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace bench {

namespace {

bool Answers(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

}  // namespace

// Waiting after the signal reaps the child and lets its port go before another server starts. A
// failed fork leaves -1 in pid_, which must not reach kill, where it addresses every process the
// user may signal.
RedisProcess::~RedisProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

bool RedisProcess::Spawn(int port, int pinCpu, std::string& error) {
    port_ = port;
    pid_ = fork();
    if (pid_ < 0) {
        error = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        // Affinity set between fork and exec survives exec and passes to Redis's threads; a
        // negative pinCpu sets none.
        if (pinCpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(pinCpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        std::string p = std::to_string(port);
        execlp("redis-server", "redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save",
               "", "--appendonly", "no", "--logfile", "/dev/null", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the exit handlers and unflushed output copied
        // from the parent.
        _exit(127);
    }
    // A hundred tries 50 ms apart allow about five seconds. On failure pid_ stays set, so the
    // destructor still reaps the child.
    for (int i = 0; i < 100; ++i) {
        if (Answers(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error = "redis-server did not start (scripts/setup installs it)";
    return false;
}

double RedisProcess::CpuSeconds() const {
    // The scheduler's nanoseconds on a CPU, summed over Redis's threads: finer than the ticks
    // of /proc/PID/stat, which a few thousand commands would not move.
    std::string tasks = "/proc/" + std::to_string(pid_) + "/task/";
    double total = 0;
    for (int tid = pid_; tid < pid_ + 64; ++tid) {
        std::ifstream in(tasks + std::to_string(tid) + "/schedstat");
        unsigned long long ns = 0;
        // An id that is not a thread of this process has no file here, so the read fails and adds
        // nothing.
        if (in >> ns) total += static_cast<double>(ns) / 1e9;
    }
    return total;
}

RedisProcess::Calls RedisProcess::ScriptCalls() const {
    Calls c;
    std::string command = "redis-cli -p " + std::to_string(port_) + " INFO commandstats";
    FILE* in = popen(command.c_str(), "r");
    if (!in) return c;
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        double calls = 0, usec = 0;
        // The colon keeps the two patterns apart, so both lines add up: 200 calls of evalsha and 1
        // of eval give 201.
        if (std::sscanf(line, "cmdstat_evalsha:calls=%lf,usec=%lf", &calls, &usec) == 2 ||
            std::sscanf(line, "cmdstat_eval:calls=%lf,usec=%lf", &calls, &usec) == 2) {
            c.calls += calls;
            c.usec += usec;
        }
    }
    pclose(in);
    return c;
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // The name may itself hold spaces or brackets, so fields are counted from the last bracket.
    // Skipping two characters lands on the state, field 3, hence the loop's start.
    auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double RunQueueWaitSeconds(pid_t pid) {
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0;
    double total = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        unsigned long long running = 0, waiting = 0;
        // The second number is the time spent waiting, in nanoseconds; threads that have ended are
        // no longer listed or counted.
        if (in >> running >> waiting) total += static_cast<double>(waiting) / 1e9;
    }
    closedir(dir);
    return total;
}

std::vector<pid_t> ChildrenNamed(const std::string& comm) {
    std::vector<pid_t> found;
    DIR* dir = opendir("/proc");
    if (!dir) return found;
    std::string wanted = "(" + comm.substr(0, 15) + ")";
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string pid, name, state;
        long parent = 0;
        if (in >> pid >> name >> state >> parent && parent == getpid() && name == wanted)
            found.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    closedir(dir);
    return found;
}

void AvoidCpus(int first, int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    int left = 0;
    for (long c = 0; c < cpus; ++c) {
        if (c >= first && c < first + count) continue;
        CPU_SET(c, &set);
        ++left;
    }
    // With 8 CPUs, first 0 and count 3 leave 3 to 7. An empty set would be refused, so the mask
    // then stays unchanged. Threads started later inherit it.
    if (left > 0) sched_setaffinity(0, sizeof set, &set);
}

}  // namespace bench
