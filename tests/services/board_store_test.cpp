// What every boards' store answers alike: the SQLite file of a single server and the Redis of a
// cluster (a real redis-server on loopback), through the one interface the pages use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/processes.h"
#include "redis_store.h"
#include "support/http_client.h"
#include "support/processes.h"
#include "sqlite_store.h"

namespace services {
namespace {

// Puts both store implementations through the same sign-ins, posts and rankings by way of one
// BoardStore reference, so a difference in behaviour fails under the name of the store that
// differs. Each parameterized test opens its own store with a score rule, then signs players in
// before it posts for them, since an unknown hash is answered UnknownPlayer. Players are told
// apart by small numbers spread over the first two bytes of a hash, low byte first: 258 gives 2,
// then 1. The last test needs no fixture and plants a Redis key by hand before the store is set
// up.
SecretHash HashOf(int n) {
    SecretHash h{};
    h[0] = static_cast<unsigned char>(n);
    h[1] = static_cast<unsigned char>(n >> 8);
    return h;
}

struct Kind {
    const char* name;
    bool redis;
};

class EveryStore : public testing::TestWithParam<Kind> {
  protected:
    // A fresh store; the Redis one on a Redis of its own.
    BoardStore& Open(const ScoreRule& rule) {
        // Failures are reported with EXPECT because the fatal ASSERT macros need a function
        // returning void, and this one returns the store.
        std::string error;
        if (GetParam().redis) {
            redis_ = std::make_unique<support::RedisProcess>(dir_.path() + "/redis");
            EXPECT_TRUE(redis_->ok());
            auto store =
                std::make_unique<RedisStore>(redis_->Url(), rule, std::chrono::milliseconds(1000));
            EXPECT_TRUE(store->Configure(error)) << error;
            store_ = std::move(store);
        } else {
            auto store = std::make_unique<SqliteStore>();
            EXPECT_TRUE(store->Open("", rule, error)) << error;
            store_ = std::move(store);
        }
        return *store_;
    }

    // Members are destroyed in reverse order: the store first, then its Redis process, and last
    // the directory that process was given.
    support::TempDir dir_;
    std::unique_ptr<support::RedisProcess> redis_;
    std::unique_ptr<BoardStore> store_;
};

// The second figure is the credit; a billion is far above the scores posted here, so no post is
// refused as too fast.
const ScoreRule kLoose{1, 1e9};

TEST_P(EveryStore, EqualScoresShareARankAndTheEarlierPlayerIsListedFirst) {
    BoardStore& store = Open(kLoose);
    // The index is the player's number. Sorted, this gives P1 and P4 at 9, P0 and P2 at 5, P3 at 1
    // and P5 at 0, hence ranks 1, 1, 3, 3, 5 and 6.
    const int64_t wins[] = {5, 9, 5, 1, 9, 0};
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(store.SignIn(HashOf(i), "P" + std::to_string(i), 0).status, StoreStatus::Ok);
        ASSERT_EQ(store.Post(HashOf(i), Board::Wins, wins[i], 1).status, StoreStatus::Ok);
    }
    TopResult top = store.Top(Board::Wins, 4);
    ASSERT_EQ(top.status, StoreStatus::Ok);
    struct Expected {
        const char* name;
        int64_t rank, score;
    } expected[] = {{"P1", 1, 9}, {"P4", 1, 9}, {"P0", 3, 5}, {"P2", 3, 5}};
    // Fatal, because the loop below indexes expected by the size of the answer.
    ASSERT_EQ(top.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < top.rows.size(); ++i) {
        EXPECT_EQ(top.rows[i].name, expected[i].name) << i;
        EXPECT_EQ(top.rows[i].rank, expected[i].rank) << i;
        EXPECT_EQ(top.rows[i].score, expected[i].score) << i;
    }
    EXPECT_EQ(store.Top(Board::Wins, 100).rows.size(), 6u);
    // A player's own row ranks as the top list does: one more than the players above it.
    struct Page {
        int player;
        Board board;
        int64_t rank;
    } pages[] = {{1, Board::Wins, 1},
                 {2, Board::Wins, 3},
                 {3, Board::Wins, 5},
                 {5, Board::Wins, 6},
                 {5, Board::Losses, 1}};
    // P3 has two nines and two fives above it, so it ranks 5. Nobody posted losses, so all six tie
    // at zero and P5 ranks 1 there.
    for (const Page& p : pages) {
        RowResult row = store.PlayerRow(HashOf(p.player), p.board);
        ASSERT_EQ(row.status, StoreStatus::Ok);
        EXPECT_EQ(row.row.rank, p.rank) << "P" << p.player;
        EXPECT_EQ(row.row.name, "P" + std::to_string(p.player));
    }
    // A post answers with the rank it reached.
    EXPECT_EQ(store.Post(HashOf(3), Board::Wins, 9, 2).row.rank, 1);
}

TEST_P(EveryStore, ASecretIsOnePlayerWhoseNameCanChange) {
    BoardStore& store = Open(kLoose);
    SignInResult first = store.SignIn(HashOf(1), std::nullopt, 0);
    ASSERT_EQ(first.status, StoreStatus::Ok);
    EXPECT_EQ(first.player.name, "Player " + std::to_string(first.player.id));
    ASSERT_EQ(store.Post(HashOf(1), Board::Ties, 4, 1).status, StoreStatus::Ok);

    SignInResult again = store.SignIn(HashOf(1), std::string("Ana"), 2);
    EXPECT_EQ(again.player.id, first.player.id);
    EXPECT_EQ(again.player.name, "Ana");
    EXPECT_EQ(again.player.scores[static_cast<int>(Board::Ties)], 4);
    EXPECT_EQ(store.SignIn(HashOf(1), std::nullopt, 3).player.name, "Ana") << "no name keeps it";
    EXPECT_EQ(store.Top(Board::Ties, 1).rows.at(0).name, "Ana");

    SignInResult other = store.SignIn(HashOf(2), std::nullopt, 4);
    EXPECT_NE(other.player.id, first.player.id);
    EXPECT_EQ(store.PlayerRow(HashOf(3), Board::Wins).status, StoreStatus::UnknownPlayer);
    EXPECT_EQ(store.Post(HashOf(3), Board::Wins, 1, 5).status, StoreStatus::UnknownPlayer);
}

TEST_P(EveryStore, CountersOnlyRiseAndByNoMoreThanTheCredit) {
    // Ten games of credit and no refill to speak of within the test.
    BoardStore& store = Open({3600, 10});
    ASSERT_EQ(store.SignIn(HashOf(1), std::string("Ana"), 0).status, StoreStatus::Ok);
    // The ten games of credit are shared by the boards: 8 losses leave 2, so 11 losses (3 more) is
    // too fast, and 2 wins spend the rest. A lowered or repeated score costs nothing, which is why
    // the last case passes with no credit left.
    struct Case {
        Board board;
        int64_t score;
        ScoreVerdict verdict;
        int64_t kept;
    } cases[] = {
        {Board::Losses, 8, ScoreVerdict::Accepted, 8},
        {Board::Losses, 7, ScoreVerdict::Lowered, 8},
        {Board::Losses, 11, ScoreVerdict::TooFast, 8},
        {Board::Losses, 8, ScoreVerdict::Accepted, 8},
        {Board::Wins, 2, ScoreVerdict::Accepted, 2},
        {Board::Ties, 1, ScoreVerdict::TooFast, 0},
        {Board::Wins, 2, ScoreVerdict::Accepted, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << BoardName(c.board) << " " << c.score);
        PostResult r = store.Post(HashOf(1), c.board, c.score, 0);
        // A refused score still has an Ok status; the refusal is told by the verdict, and the row
        // carries the score that was kept.
        ASSERT_EQ(r.status, StoreStatus::Ok);
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.row.score, c.kept);
        EXPECT_EQ(store.PlayerRow(HashOf(1), c.board).row.score, c.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, EveryStore,
                         testing::Values(Kind{"sqlite", false}, Kind{"redis", true}),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

TEST(RedisStore, BoardsOfANewerLayoutAreNeitherReadNorWritten) {
    support::TempDir dir;
    support::RedisProcess redis(dir.path() + "/redis");
    ASSERT_TRUE(redis.ok());
    roomserver::cluster::RedisLink link;
    std::string error;
    ASSERT_TRUE(link.Open({"127.0.0.1", redis.port(), 0}, std::chrono::seconds(1), error)) << error;
    link.Command({"SET", "t515:svc:layout", "2"});

    RedisStore store(redis.Url(), kLoose, std::chrono::milliseconds(1000));
    // Configure succeeds even with the other layout in place; the refusal comes from the calls
    // that follow.
    ASSERT_TRUE(store.Configure(error)) << error;
    EXPECT_EQ(store.SignIn(HashOf(1), std::string("Ana"), 0).status, StoreStatus::Refused);
    EXPECT_EQ(store.Top(Board::Wins, 10).status, StoreStatus::Refused);
    auto keys = link.Command({"KEYS", "t515:svc:*"});
    EXPECT_EQ(roomserver::cluster::Elements(keys.get()), 1u) << "only the layout";
}

}  // namespace
}  // namespace services
