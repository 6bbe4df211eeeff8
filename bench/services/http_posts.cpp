/*
 * Measures score posts over HTTP from end to end. It starts redis-server first when a core is
 * given for it, because the server needs its URL, then the server, signs in one player per client
 * and lets a thread per client post and time its requests. Each thread keeps its timings in its
 * own Poster until the join, so the timed loops share no lock. Both processes are stopped before
 * the temporary folder they write to is removed.
 */
#include "http_posts.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Owns a forked process and both stops and reaps it. The check on pid matters: kill with -1 would
// signal every process this user may signal.
struct Child {
    pid_t pid = -1;
    int port = 0;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Runs `args` pinned to `cpu`, its output in `log`.
void Launch(Child& child, std::vector<std::string> args, int cpu, const std::string& log) {
    child.pid = fork();
    if (child.pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both streams go to the log, which is where Spawn looks for the port.
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // execvp searches PATH, so a bare redis-server is found; it returns only on failure.
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

// Starts the server on a port the kernel picks and learns it from the log. Any reply but 200 fails
// the run, so the bursts and rates are set far above what the clients can send.
bool Spawn(Child& child, const std::string& dir, int cpu, const std::string& redisUrl) {
    const std::string log = dir + "/server.log";
    // clang-format off
    std::vector<std::string> args{TARABEL_SERVER_PATH, "--port", "0", "--score-burst", "1e12",
                                  "--score-game-seconds", "1e-9", "--services-burst", "1e12",
                                  "--services-per-second", "1e12"};
    // clang-format on
    if (redisUrl.empty()) {
        args.insert(args.end(), {"--data", dir + "/db"});
    } else {
        args.insert(args.end(), {"--cluster", redisUrl});
    }
    Launch(child, args, cpu, log);
    const std::string marker = "listening on ws://127.0.0.1:";
    for (int i = 0; i < 500 && child.port == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        auto at = text.str().find(marker);
        if (at != std::string::npos)
            child.port = std::atoi(text.str().c_str() + at + marker.size());
    }
    return child.port != 0;
}

// redis-server as a cluster runs it (append-only file, a write a second to disk).
bool SpawnRedis(Child& child, const std::string& dir, int cpu) {
    // Port 0 in this address makes bind choose a free port; getsockname reads it back, and the
    // probe is closed so that redis-server can bind it. The filled-in address is used again for
    // the connects below.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    bind(probe, reinterpret_cast<sockaddr*>(&at), sizeof at);
    getsockname(probe, reinterpret_cast<sockaddr*>(&at), &size);
    close(probe);
    child.port = ntohs(at.sin_port);
    std::filesystem::create_directories(dir + "/redis");
    Launch(child,
           {"redis-server", "--port", std::to_string(child.port), "--bind", "127.0.0.1", "--dir",
            dir + "/redis", "--appendonly", "yes", "--save", ""},
           cpu, dir + "/redis.log");
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A successful connect is the sign that redis-server is listening. Each try takes a new
        // socket, since one whose connect failed is not reliably usable again.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        bool up = connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        close(fd);
        if (up) return true;
    }
    return false;
}

// Curl takes any other return value as a write error and fails the transfer; without a callback it
// would print the reply to stdout.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// One player posting on one kept-alive connection.
struct Poster {
    // The handle is kept between posts so curl can reuse its connection. Two threads must not use
    // it at once.
    CURL* curl = curl_easy_init();
    std::string base;
    std::vector<double> micros;
    bool ok = true;

    ~Poster() { curl_easy_cleanup(curl); }
    bool Post(const std::string& path, const std::string& body) {
        curl_easy_setopt(curl, CURLOPT_URL, (base + path).c_str());
        // Curl keeps only a pointer to the body, so it must live until the perform call returns;
        // the URL is copied, so a temporary will do there.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        long status = 0;
        bool done = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return done && status == 200;
    }
};

}  // namespace

bool BenchHttpPosts(int posts, int clients, int serverCpu, int redisCpu) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const bool redis = redisCpu >= 0;
    const char* label = redis ? "http, Redis" : "http, SQLite";
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("tarabel-bench-http-" + std::to_string(getpid())))
                                .string();
    // A folder left by an earlier process with the same pid would bring its old boards into this
    // run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bool ok = false;
    {
        // Destroyed in reverse order: the server stops first, while its store is still up.
        Child store, server;
        if (redis && !SpawnRedis(store, dir, redisCpu)) {
            std::fprintf(stderr, "%s: redis-server did not start\n", label);
        } else if (!Spawn(server, dir, serverCpu,
                          redis ? "redis://127.0.0.1:" + std::to_string(store.port) : "")) {
            std::fprintf(stderr, "%s: the server did not start\n", label);
        } else {
            std::vector<std::unique_ptr<Poster>> posters;
            for (int c = 0; c < clients; ++c) {
                auto p = std::make_unique<Poster>();
                p->base = "http://127.0.0.1:" + std::to_string(server.port);
                char secret[33];
                // 32 hex digits and the terminating NUL fill the 33 bytes; client 0 gets 31 zeros
                // and a 1. The posting thread builds the same secret from the same c.
                std::snprintf(secret, sizeof secret, "%032x", c + 1);
                // Done before the clock starts, so signing in and the first connection are not
                // timed. A refused sign-in keeps that client from posting and makes the result
                // false.
                p->ok = p->Post("/services/signin", "{\"secret\":\"" + std::string(secret) + "\"}");
                posters.push_back(std::move(p));
            }
            // Rounds down: 20000 posts by 3 clients are 6666 each, 19998 in all. There must be at
            // least one client.
            const int each = posts / clients;
            auto start = Clock::now();
            std::vector<std::thread> threads;
            for (int c = 0; c < clients; ++c) {
                // c is captured by value because the loop goes on changing it. Each thread touches
                // only its own Poster, and the vector does not grow while they run.
                threads.emplace_back([&, c] {
                    Poster& p = *posters[c];
                    char secret[33];
                    std::snprintf(secret, sizeof secret, "%032x", c + 1);
                    for (int n = 1; n <= each && p.ok; ++n) {
                        auto t = Clock::now();
                        p.ok = p.Post("/services/score", "{\"secret\":\"" + std::string(secret) +
                                                             "\",\"board\":\"wins\",\"score\":" +
                                                             std::to_string(n) + "}");
                        // A failed post is timed too, then ends this client's loop.
                        p.micros.push_back(
                            std::chrono::duration<double, std::micro>(Clock::now() - t).count());
                    }
                });
            }
            for (auto& t : threads) t.join();
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::vector<double> all;
            ok = true;
            for (auto& p : posters) {
                ok = ok && p->ok;
                all.insert(all.end(), p->micros.begin(), p->micros.end());
            }
            // Percentiles are read by index from the sorted list: with 20000 timings, p50 is entry
            // 10000 and p99 entry 19800.
            std::sort(all.begin(), all.end());
            if (!all.empty()) {
                std::printf(
                    "%s: %zu posts by %d clients to a server on one core: %.0f posts/s; per "
                    "post p50 %.0f us, p99 %.0f us\n",
                    label, all.size(), clients, all.size() / seconds, all[all.size() / 2],
                    all[std::min(all.size() - 1, all.size() * 99 / 100)]);
            }
        }
    }
    std::filesystem::remove_all(dir);
    return ok;
}

}  // namespace bench
