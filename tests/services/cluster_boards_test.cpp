// The boards of a cluster: two real server processes sharing one real redis-server (append-only
// file on), on loopback ports. Both nodes answer one board; posts at once on both lose and
// double nothing; Redis restarting keeps the boards, and Redis gone is said, not hidden.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/processes.h"
#include "board_pages.h"
#include "support/http_client.h"
#include "support/processes.h"

namespace servicestest {
namespace {

using nlohmann::json;

// Starts two server processes on one Redis and talks to them over HTTP, checking that it does not
// matter which node a player signs in, posts or reads through. Tests call StartNodes first, since
// A and B are references into the list it fills, and sign a secret in before posting for it.
// Concurrent tests join their threads before reading the results. The later tests take Redis away
// by restart, kill or pause and poll until the boards answer again. Secrets are 32 hex digits,
// zero-padded, so player 1 ends in 5150001.
std::string SecretOf(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", 0x5150000 + n);
    return text;
}

class ClusterBoards : public testing::Test {
  protected:
    // Done before a test starts threads, since libcurl's global set-up is not thread-safe on all
    // builds.
    static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    ClusterBoards() : redis(dir.path() + "/redis") {}

    // Node A and node B on the one Redis.
    void StartNodes(std::vector<std::string> extra = {}) {
        ASSERT_TRUE(redis.ok()) << "redis-server did not start";
        for (const char* name : {"a", "b"}) {
            std::vector<std::string> args{
                "--cluster", redis.Url(), "--services-burst", "100000", "--services-per-second",
                "100000"};
            // Both nodes get the same extra options, so a score rule passed by a test is the same
            // on either side.
            args.insert(args.end(), extra.begin(), extra.end());
            nodes.push_back(
                std::make_unique<support::ServerProcess>(args, dir.path() + "/node-" + name + ".log"));
            ASSERT_TRUE(nodes.back()->ok()) << nodes.back()->Output();
        }
    }
    support::ServerProcess& A() { return *nodes[0]; }
    support::ServerProcess& B() { return *nodes[1]; }

    // The order matters: redis is built from dir's path, and destruction runs backwards, so the
    // nodes go first, then Redis, then the directory.
    support::TempDir dir;
    support::RedisProcess redis;
    std::vector<std::unique_ptr<support::ServerProcess>> nodes;
};

TEST_F(ClusterBoards, BothNodesAnswerOneBoardAndOneSecretIsOnePlayer) {
    StartNodes();
    json ana = SignIn(A(), SecretOf(1), "Ana");
    SignIn(B(), SecretOf(2), "Bea");
    ASSERT_EQ(Score(A(), SecretOf(1), "wins", 3).status, 200);
    ASSERT_EQ(Score(B(), SecretOf(2), "wins", 5).status, 200);
    ASSERT_EQ(Score(A(), SecretOf(2), "ties", 2).status, 200) << "Bea posts through A too";

    for (support::ServerProcess* node : {&A(), &B()}) {
        json top = Top(*node, "wins");
        ASSERT_EQ(top.size(), 2u) << top;
        EXPECT_EQ(top[0], json({{"rank", 1}, {"name", "Bea"}, {"score", 5}}));
        EXPECT_EQ(top[1], json({{"rank", 2}, {"name", "Ana"}, {"score", 3}}));
        EXPECT_EQ(Page(*node, SecretOf(1), "wins"), top[1]);
        // Ana never posted ties, so she stands at zero behind Bea's 2.
        EXPECT_EQ(Page(*node, SecretOf(1), "ties")["rank"], 2);
    }

    // Ana signs in on B: the same player, her counters with her; a new name shows on A.
    json again = SignIn(B(), SecretOf(1), "Ana María");
    EXPECT_EQ(again["player"], ana["player"]);
    EXPECT_EQ(again["wins"], 3);
    EXPECT_EQ(Top(A(), "wins")[1]["name"], "Ana María");

    // Newcomers signing in on both nodes at once are still one player each.
    const int kNewcomers = 10;
    // Sized up front so that each thread writes its own element and no lock is needed.
    std::vector<json> onA(kNewcomers), onB(kNewcomers);
    // The count must equal the number of threads, here 20: with one thread fewer the others would
    // wait for ever.
    std::latch go(2 * kNewcomers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kNewcomers; ++i) {
        threads.emplace_back([&, i] {
            go.arrive_and_wait();
            onA[i] = SignIn(A(), SecretOf(100 + i));
        });
        threads.emplace_back([&, i] {
            go.arrive_and_wait();
            onB[i] = SignIn(B(), SecretOf(100 + i));
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < kNewcomers; ++i) EXPECT_EQ(onA[i]["player"], onB[i]["player"]) << i;
    // Nobody posted losses, yet signed-in players are listed at zero: Ana, Bea and ten newcomers
    // make 12. A secret made into two players would raise the count.
    EXPECT_EQ(Top(B(), "losses", 100).size(), 2u + kNewcomers);
}

TEST_F(ClusterBoards, PostsOnBothNodesAtOnceLoseNothing) {
    // The large burst keeps the credit rule out of the way, so score_lowered is the one refusal to
    // expect.
    StartNodes({"--score-burst", "100000"});
    // Each player posts 1, 3, 5, ... through A and 2, 4, 6, ... through B, both at once: a post
    // that arrives after a higher one is refused as lowered, and the last, 40, always stands.
    const int kPlayers = 6, kLast = 40;
    for (int p = 0; p < kPlayers; ++p) SignIn(p % 2 ? A() : B(), SecretOf(p));
    std::atomic<int> unexpected{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        for (int side = 0; side < 2; ++side) {
            threads.emplace_back([&, p, side] {
                support::ServerProcess& node = side ? B() : A();
                // Side 0 posts 1, 3, ... 39 to A and side 1 posts 2, 4, ... 40 to B. If 6 lands
                // before 5, the 5 is refused and that is fine.
                for (int n = 1 + side; n <= kLast; n += 2) {
                    auto a = Score(node, SecretOf(p), "wins", n);
                    if (a.status != 200 && ErrorOf(a) != "score_lowered") ++unexpected;
                }
            });
        }
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(unexpected, 0);
    json top = Top(A(), "wins", 100);
    ASSERT_EQ(top.size(), static_cast<std::size_t>(kPlayers));
    for (const json& row : top) {
        EXPECT_EQ(row["score"], kLast) << row;
        // The players all tie at 40, so none has a higher score above it and each ranks 1.
        EXPECT_EQ(row["rank"], 1) << row;
    }
}

TEST_F(ClusterBoards, ACreditSpentOnOneNodeIsSpentOnTheOther) {
    // Ten games of credit, no refill within the test: of two posts of ten games sent at once,
    // one on each node, exactly one is counted.
    StartNodes({"--score-burst", "10", "--score-game-seconds", "3600"});
    const int kPlayers = 20;
    for (int p = 0; p < kPlayers; ++p) SignIn(A(), SecretOf(p));
    std::vector<long> wins(kPlayers), losses(kPlayers);
    std::latch go(2 * kPlayers);
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        threads.emplace_back([&, p] {
            go.arrive_and_wait();
            wins[p] = Score(A(), SecretOf(p), "wins", 10).status;
        });
        threads.emplace_back([&, p] {
            go.arrive_and_wait();
            losses[p] = Score(B(), SecretOf(p), "losses", 10).status;
        });
    }
    for (auto& t : threads) t.join();
    for (int p = 0; p < kPlayers; ++p) {
        // The booleans add as 0 or 1. Whichever post is taken first spends all ten games, so a sum
        // of 2 would mean the nodes each counted their own credit, and 0 that both were refused.
        EXPECT_EQ((wins[p] == 200) + (losses[p] == 200), 1)
            << "player " << p << ": wins " << wins[p] << ", losses " << losses[p];
        // Each board is read through the node that did not get its post: the accepted one holds 10
        // and the refused one 0.
        EXPECT_EQ(Page(B(), SecretOf(p), "wins")["score"].get<int>() +
                      Page(A(), SecretOf(p), "losses")["score"].get<int>(),
                  10);
    }
}

TEST_F(ClusterBoards, ALoweredOrJumpedCounterIsRefusedWhicheverNodeIsAsked) {
    StartNodes({"--score-burst", "10", "--score-game-seconds", "3600"});
    SignIn(A(), SecretOf(1), "Ana");
    // Credit starts at 10: 8 spends eight, 11 would need three with two left, the repeated 8 costs
    // nothing, and 10 spends the last two, so the final 11 fails for want of one game.
    struct Case {
        int node;
        int64_t score;
        long status;
        const char* error;
        int64_t kept;
    } cases[] = {{0, 8, 200, nullptr, 8},           {1, 7, 409, "score_lowered", 8},
                 {0, 11, 409, "score_too_fast", 8}, {1, 1000, 409, "score_too_fast", 8},
                 {1, 8, 200, nullptr, 8},           {0, 10, 200, nullptr, 10},
                 {1, 11, 409, "score_too_fast", 10}};
    for (const Case& c : cases) {
        auto a = Score(*nodes[c.node], SecretOf(1), "losses", c.score);
        EXPECT_EQ(a.status, c.status) << c.score << " on node " << c.node << ": " << a.body;
        // A refusal's body also carries the kept score, so this is checked for 200 and 409 alike.
        EXPECT_EQ(json::parse(a.body)["score"], c.kept) << c.score;
        if (c.error) {
            EXPECT_EQ(ErrorOf(a), c.error) << c.score;
        }
    }
    EXPECT_EQ(Page(B(), SecretOf(1), "losses")["score"], 10);
    EXPECT_EQ(Score(A(), SecretOf(1), "wins", 1).status, 409) << "the credit is the player's";
    EXPECT_EQ(Score(B(), SecretOf(9), "wins", 1).status, 401) << "never signed in";
}

TEST_F(ClusterBoards, ARestartedRedisKeepsEveryBoard) {
    StartNodes();
    const struct {
        int player;
        const char* board;
        int score;
    } posts[] = {{1, "wins", 4}, {1, "losses", 2}, {2, "wins", 6}, {2, "ties", 1}};
    SignIn(A(), SecretOf(1), "Ana");
    SignIn(B(), SecretOf(2), "Bea");
    for (const auto& p : posts)
        ASSERT_EQ(Score(p.player == 1 ? A() : B(), SecretOf(p.player), p.board, p.score).status,
                  200);

    // Killed, not stopped: it writes nothing more on its way out.
    ASSERT_TRUE(redis.Restart());
    // The nodes may need a moment to reach the restarted Redis, so B is polled until it answers,
    // for about five seconds at most.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (support::HttpGet(B().HttpUrl("/services/top?board=wins")).status != 200)
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the boards did not come back";
    for (const auto& p : posts)
        EXPECT_EQ(Page(B(), SecretOf(p.player), p.board)["score"], p.score) << p.board;
    EXPECT_EQ(Top(A(), "wins")[0]["name"], "Bea");
    // The players' numbering goes on: a newcomer is nobody's old number.
    EXPECT_EQ(SignIn(A(), SecretOf(3))["player"], 3);
}

TEST_F(ClusterBoards, WithoutRedisTheBoardsAnswer503AndComeBackWithIt) {
    StartNodes();
    SignIn(A(), SecretOf(1), "Ana");
    ASSERT_EQ(Score(A(), SecretOf(1), "wins", 2).status, 200);
    redis.Kill();

    const json who{{"secret", SecretOf(1)}, {"board", "wins"}};
    for (support::ServerProcess* node : {&A(), &B()}) {
        // Reads and writes alike: the top list, a player's row, a sign-in and a post must each
        // give the same error.
        support::HttpAnswer answers[] = {support::HttpGet(node->HttpUrl("/services/top?board=wins")),
                                PostJson(*node, "/services/page", who),
                                PostJson(*node, "/services/signin", {{"secret", SecretOf(1)}}),
                                Score(*node, SecretOf(1), "wins", 3)};
        for (const support::HttpAnswer& a : answers) {
            EXPECT_EQ(a.status, 503) << a.body;
            EXPECT_EQ(ErrorOf(a), "storage_unreachable") << a.body;
        }
        // The rest of the services go on without Redis.
        EXPECT_EQ(support::HttpGet(node->HttpUrl("/usage")).status, 200);
    }
    EXPECT_NE(support::HttpGet(A().HttpUrl("/metrics")).body.find("tarabel_services_storage_unreachable_total"),
              std::string::npos);

    ASSERT_TRUE(redis.Restart());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (support::ServerProcess* node : {&A(), &B()}) {
        while (PostJson(*node, "/services/page", who).status != 200)
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "no board after Redis came back";
        // Still 2: the post of 3 that got a 503 was not kept and applied later, which is why 3 is
        // a fresh rise below.
        EXPECT_EQ(Page(*node, SecretOf(1), "wins")["score"], 2);
    }
    EXPECT_EQ(Score(B(), SecretOf(1), "wins", 3).status, 200);
}

TEST_F(ClusterBoards, ASilentRedisHoldsItsBoardRequestsButNeverTheServersLoop) {
    StartNodes();
    SignIn(A(), SecretOf(1), "Ana");
    redis.Pause();
    // Zero is no HTTP status, so it stands for a request that has not been answered yet.
    std::atomic<long> stuck{0};
    std::thread board([&] { stuck = support::HttpGet(A().HttpUrl("/services/top?board=wins")).status; });
    // Gives the board request time to reach the node and start waiting; without it the other pages
    // might be served first and prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The board request waits on Redis; the node's other pages answer meanwhile, at once.
    for (const char* path : {"/usage", "/healthz", "/metrics"}) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(support::HttpGet(A().HttpUrl(path)).status, 200) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << path;
    }
    EXPECT_EQ(stuck, 0) << "answered before Redis could";
    // Joined while Redis is still paused, so the 503 comes from the node giving up and not from a
    // late answer.
    board.join();
    EXPECT_EQ(stuck, 503) << "the call's time ran out";
    redis.Resume();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (support::HttpGet(A().HttpUrl("/services/top?board=wins")).status != 200)
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no board after Redis woke";
}

}  // namespace
}  // namespace servicestest
