// bench_services: what one core of the server does with the boards.
//   posts: sign-in once, then N score posts through the services' own request handling (JSON,
//          the bounded-rate rule, one SQLite transaction each, on a WAL file), timed one by one.
//   http:  the same posts over HTTP from a few clients to the server binary pinned to one core,
//          its boards in SQLite (a single server), then in a redis-server on a core of its own
//          (a cluster's node: each post is two Lua scripts from the services' worker thread).
//   top:   a board filled with a million players, then the top-10 read with ranks, timed; the
//          query plan must use the board's index and p99 must stay under the budget.
// Exits 1 when a budget is missed.
#include <sched.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "http_posts.h"
#include "services.h"
#include "sqlite_store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Spread {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

Spread SpreadOf(std::vector<double> micros) {
    Spread s;
    if (micros.empty()) return s;
    std::sort(micros.begin(), micros.end());
    for (double m : micros) s.mean += m;
    s.mean /= static_cast<double>(micros.size());
    s.p50 = micros[micros.size() / 2];
    s.p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    s.max = micros.back();
    return s;
}

double Micros(Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

void PinToOneCore(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
}

std::string TempFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("tarabel-bench-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

bool BenchPosts(int posts) {
    services::ServicesConfig config;
    config.dataDir = TempFolder("posts");
    config.scoreRule.burst = 1e12;
    config.requestBurst = 1e12;
    config.requestsPerSecond = 1e12;
    services::Services services(config);
    std::string error;
    if (!services.Open(error)) {
        std::fprintf(stderr, "posts: %s\n", error.c_str());
        return false;
    }
    const std::string secret = "0123456789abcdef0123456789abcdef";
    services::Request in;
    in.method = "POST";
    in.target = "/services/signin";
    in.body = nlohmann::json{{"secret", secret}, {"name", "Bench"}}.dump();
    in.from[15] = 1;
    // A single server's boards answer at once, on the caller's thread.
    auto status = [&services](const services::Request& request) {
        int answered = 0;
        services.Answer(request, [&answered](services::Reply reply) { answered = reply.status; });
        return answered;
    };
    if (status(in) != 200) return false;
    in.target = "/services/score";
    std::vector<double> times;
    times.reserve(posts);
    auto start = Clock::now();
    for (int n = 1; n <= posts; ++n) {
        in.body = nlohmann::json{{"secret", secret}, {"board", "wins"}, {"score", n}}.dump();
        auto t = Clock::now();
        if (status(in) != 200) {
            std::fprintf(stderr, "posts: post %d refused\n", n);
            return false;
        }
        times.push_back(Micros(t));
    }
    double seconds = Micros(start) / 1e6;
    Spread s = SpreadOf(times);
    std::printf(
        "posts: %d in %.2f s on one core: %.0f posts/s; per post mean %.1f us, p50 %.1f us, "
        "p99 %.1f us, max %.1f us\n",
        posts, seconds, posts / seconds, s.mean, s.p50, s.p99, s.max);
    std::filesystem::remove_all(config.dataDir);
    return true;
}

bool FillBoard(services::SqliteStore& store, int players) {
    std::string error;
    auto& db = store.database();
    if (!db.Exec("BEGIN", error)) return false;
    auto insert = db.Prepare(
        "INSERT INTO players (secret_hash, name, wins, losses, ties, credit, credit_at, "
        "created_at) VALUES (?, ?, ?, ?, ?, 0, 0, 0)");
    std::mt19937_64 random(515);
    std::geometric_distribution<int> games(0.01);  // most players have a few dozen games
    for (int i = 0; i < players; ++i) {
        services::SecretHash hash{};
        uint64_t bits = random();
        std::memcpy(hash.data(), &bits, sizeof bits);
        std::memcpy(hash.data() + 8, &i, sizeof i);
        insert.Reset();
        insert.BindBlob(1, std::string_view(reinterpret_cast<const char*>(hash.data()), 32))
            .Bind(2, std::string_view("Player " + std::to_string(i)))
            .Bind(3, static_cast<int64_t>(games(random)))
            .Bind(4, static_cast<int64_t>(games(random)))
            .Bind(5, static_cast<int64_t>(games(random) / 4));
        if (insert.Step() || !insert.Done()) {
            std::fprintf(stderr, "top: insert failed: %s\n", db.LastError().c_str());
            return false;
        }
    }
    return db.Exec("COMMIT", error);
}

bool BenchTop(int players, int reads, double budgetMs) {
    services::SqliteStore store;
    std::string dir = TempFolder("top"), error;
    if (!store.Open(dir, {20, 50}, error)) {
        std::fprintf(stderr, "top: %s\n", error.c_str());
        return false;
    }
    auto fill = Clock::now();
    if (!FillBoard(store, players) || !store.RecountScores(error)) return false;
    std::printf("top: %lld players filled in %.1f s\n", static_cast<long long>(store.PlayerCount()),
                Micros(fill) / 1e6);
    std::string plan = store.TopQueryPlan(services::Board::Wins);
    std::printf("top: query plan: %s", plan.c_str());
    bool indexed = plan.find("players_wins") != std::string::npos &&
                   plan.find("TEMP B-TREE") == std::string::npos;
    std::vector<double> times;
    for (int i = 0; i < reads; ++i) {
        auto board = static_cast<services::Board>(i % services::kBoards);
        auto t = Clock::now();
        auto rows = store.Top(board, 10).rows;
        times.push_back(Micros(t));
        if (rows.size() != 10) return false;
    }
    // A player's own rank counts the index entries above its score: the lowest costs most.
    std::vector<double> rankTimes;
    for (int i = 0; i < 200; ++i) {
        auto t = Clock::now();
        store.RankOf(services::Board::Wins, i % 2 == 0 ? 0 : i);
        rankTimes.push_back(Micros(t));
    }
    Spread r = SpreadOf(rankTimes);
    std::printf("top: 200 rank reads (half of them for a score of 0): p50 %.1f us, p99 %.1f us\n",
                r.p50, r.p99);
    Spread s = SpreadOf(times);
    std::printf(
        "top: %d top-10 reads: mean %.1f us, p50 %.1f us, p99 %.1f us, max %.1f us "
        "(budget p99 %.1f ms)\n",
        reads, s.mean, s.p50, s.p99, s.max, budgetMs);
    std::filesystem::remove_all(dir);
    if (!indexed) std::fprintf(stderr, "top: the read does not use the board's index\n");
    if (s.p99 > budgetMs * 1000) std::fprintf(stderr, "top: p99 over the budget\n");
    return indexed && s.p99 <= budgetMs * 1000;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"bench_services: score posts per second and the top-10 read at scale"};
    int posts = 20000, players = 1000000, reads = 2000, cpu = 0, clients = 4, serverCpu = 1;
    int redisCpu = 2;
    double budgetMs = 5;
    app.add_option("--posts", posts, "Score posts to time")->capture_default_str();
    app.add_option("--players", players, "Players on the board for the top-10 read")
        ->capture_default_str();
    app.add_option("--reads", reads, "Top-10 reads to time")->capture_default_str();
    app.add_option("--budget-ms", budgetMs, "p99 budget of one top-10 read")->capture_default_str();
    app.add_option("--cpu", cpu, "The one core to run on")->capture_default_str();
    app.add_option("--clients", clients, "HTTP clients posting at once")->capture_default_str();
    app.add_option("--server-cpu", serverCpu, "The core the server process runs on")
        ->capture_default_str();
    app.add_option("--redis-cpu", redisCpu, "The core redis-server runs on (-1: no Redis figure)")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    bool ok = bench::BenchHttpPosts(posts, clients, serverCpu, -1);
    if (redisCpu >= 0) ok = bench::BenchHttpPosts(posts, clients, serverCpu, redisCpu) && ok;
    PinToOneCore(cpu);
    ok = BenchPosts(posts) && ok;
    ok = BenchTop(players, reads, budgetMs) && ok;
    return ok ? 0 : 1;
}
