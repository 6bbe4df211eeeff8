// Sign-in and the three boards against the real server on loopback, including a restart and a
// kill -9 in the middle of a stream of posts.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "board_pages.h"
#include "support/http_client.h"
#include "support/processes.h"

namespace servicestest {
namespace {

using nlohmann::json;

const std::string kAna = "0123456789abcdef0123456789abcdef";
const std::string kBea = "fedcba9876543210fedcba9876543210";

class Boards : public testing::Test {
  protected:
    std::unique_ptr<support::ServerProcess> Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--data", data.path() + "/db",     "--services-burst",
                                      "100000", "--services-per-second", "100000"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server = std::make_unique<support::ServerProcess>(args, data.path() + "/server.log");
        EXPECT_TRUE(server->ok()) << server->Output();
        return server;
    }
    support::TempDir data;
};

TEST_F(Boards, SignInPostPlayerPageAndTopWithRanks) {
    auto server = Start();
    json ana = SignIn(*server, kAna, "Ana");
    EXPECT_EQ(ana["name"], "Ana");
    EXPECT_EQ(ana["wins"], 0);
    SignIn(*server, kBea, "Bea");
    EXPECT_EQ(Score(*server, kAna, "wins", 3).status, 200);
    EXPECT_EQ(Score(*server, kBea, "wins", 5).status, 200);
    EXPECT_EQ(Score(*server, kBea, "ties", 2).status, 200);

    json page = Page(*server, kAna, "wins");
    EXPECT_EQ(page, json({{"rank", 2}, {"name", "Ana"}, {"score", 3}}));
    EXPECT_EQ(Page(*server, kAna, "ties")["rank"], 2);

    auto top = support::HttpGet(server->HttpUrl("/services/top?board=wins&n=10"));
    ASSERT_EQ(top.status, 200);
    json rows = json::parse(top.body)["rows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], json({{"rank", 1}, {"name", "Bea"}, {"score", 5}}));
    EXPECT_EQ(rows[1]["name"], "Ana");

    // Signing in again with a new name renames, and the counters come back with it.
    json again = SignIn(*server, kAna, "Ana María");
    EXPECT_EQ(again["player"], ana["player"]);
    EXPECT_EQ(again["wins"], 3);
    EXPECT_EQ(Page(*server, kAna, "wins")["name"], "Ana María");
}

TEST_F(Boards, ALoweredOrJumpedCounterIsRefusedAndTheBoardKeepsItsCount) {
    auto server = Start({"--score-burst", "10", "--score-game-seconds", "3600"});
    SignIn(*server, kAna, "Ana");
    ASSERT_EQ(Score(*server, kAna, "losses", 8).status, 200);  // games counted before sign-in
    struct Case {
        int64_t score;
        long status;
        const char* error;
    } cases[] = {
        {7, 409, "score_lowered"}, {11, 409, "score_too_fast"}, {1000, 409, "score_too_fast"},
        {8, 200, nullptr},         {10, 200, nullptr},          {11, 409, "score_too_fast"}};
    for (const Case& c : cases) {
        auto a = Score(*server, kAna, "losses", c.score);
        EXPECT_EQ(a.status, c.status) << c.score << ": " << a.body;
        if (c.error) {
            EXPECT_EQ(json::parse(a.body)["error"], c.error) << c.score;
        }
    }
    EXPECT_EQ(Page(*server, kAna, "losses")["score"], 10);
    // The credit is the player's, not the board's: the other boards have nothing left either.
    EXPECT_EQ(Score(*server, kAna, "wins", 1).status, 409);

    // Nobody posts without signing in, and nonsense is refused as such.
    EXPECT_EQ(Score(*server, kBea, "wins", 1).status, 401);
    for (const char* body :
         {"{", "[]", R"({"secret":"short","board":"wins","score":1})",
          R"({"secret":"0123456789abcdef0123456789abcdef","board":"x","score":1})",
          R"({"secret":"0123456789abcdef0123456789abcdef","board":"wins","score":-1})"})
        EXPECT_EQ(support::HttpPost(server->HttpUrl("/services/score"), body).status, 400) << body;
    EXPECT_EQ(support::HttpGet(server->HttpUrl("/services/score")).status, 405);
}

TEST_F(Boards, ARestartedServerKeepsEveryBoard) {
    {
        auto server = Start();
        SignIn(*server, kAna, "Ana");
        Score(*server, kAna, "wins", 4);
        Score(*server, kAna, "losses", 2);
        Score(*server, kAna, "ties", 1);
    }
    auto server = Start();
    EXPECT_EQ(Page(*server, kAna, "wins")["score"], 4);
    EXPECT_EQ(Page(*server, kAna, "losses")["score"], 2);
    EXPECT_EQ(Page(*server, kAna, "ties")["score"], 1);
}

TEST_F(Boards, AKillDuringAThousandPostsLosesAtMostThePostInFlight) {
    auto server = Start({"--score-burst", "100000"});
    SignIn(*server, kAna, "Ana");
    const int kPosts = 1000;
    std::atomic<int> acknowledged{0};
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        for (int n = 1; n <= kPosts && !stop; ++n) {
            if (Score(*server, kAna, "wins", n).status != 200) break;
            acknowledged = n;
        }
    });
    while (acknowledged < kPosts / 2) std::this_thread::yield();
    server->Kill();
    poster.join();
    const int last = acknowledged;
    ASSERT_LT(last, kPosts) << "the server died after the last post";

    auto restarted = Start();
    int64_t kept = Page(*restarted, kAna, "wins")["score"].get<int64_t>();
    // Every acknowledged post is there; at most the one in flight when the kill came is extra.
    EXPECT_GE(kept, last);
    EXPECT_LE(kept, last + 1);
    RecordProperty("acknowledged", last);
    RecordProperty("kept", static_cast<int>(kept));
    // And the board goes on from there.
    EXPECT_EQ(Score(*restarted, kAna, "wins", kept + 1).status, 200);
}

}  // namespace
}  // namespace servicestest

namespace servicestest {
namespace {

// A board line is shown to every player: no control character (C0, DEL, C1) and no
// bidirectional mark or override that could turn the rest of the line around.
TEST_F(Boards, NamesWithControlOrBidiCharactersAreRefused) {
    auto server = Start();
    struct Case {
        const char* name;
        long status;
    };
    for (const Case& c :
         {Case{"Ana María", 200}, Case{"李小龙", 200}, Case{"a\x01z", 400}, Case{"a\x7fz", 400},
          Case{"a\xc2\x85z", 400}, Case{"a\xc2\x9fz", 400}, Case{"a\xe2\x80\xaez", 400},
          Case{"a\xe2\x81\xa6z", 400}, Case{"a\xe2\x80\x8fz", 400}, Case{"a\xc2\xa0z", 200}}) {
        support::HttpAnswer a =
            PostJson(*server, "/services/signin", {{"secret", kAna}, {"name", c.name}});
        EXPECT_EQ(a.status, c.status) << c.name;
        if (c.status == 400) {
            EXPECT_NE(a.body.find("bad_name"), std::string::npos);
        }
    }
}

TEST_F(Boards, TheBuiltInLogPassKeyIsWarnedAboutAtStart) {
    auto fallback = Start();
    EXPECT_NE(fallback->Output().find("default pass key"), std::string::npos);
    fallback->Stop();
    auto own = Start({"--log-passkey", "Zq8rT2mWv5Lk9Xp3"});
    EXPECT_EQ(own->Output().find("default pass key"), std::string::npos);
}

}  // namespace
}  // namespace servicestest
