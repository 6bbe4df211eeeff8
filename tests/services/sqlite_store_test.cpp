// The boards' SQLite database on its own: migrations, reopening, ranks and the top N.
#include "sqlite_store.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "support/http_client.h"
#include "support/processes.h"

namespace services {
namespace {

// Drives SqliteStore directly: players sign in under a secret hash, scores are posted to a board,
// and ranks are read back per player or as the top rows. HashOf puts the low 16 bits of a number
// into the first two bytes and leaves the others zero, so different small numbers stand for
// different players. Where reopening matters, an inner scope destroys the first store before a
// second one opens the same directory. A player must have signed in before a post, or the store
// answers UnknownPlayer.
SecretHash HashOf(int n) {
    SecretHash h{};
    h[0] = static_cast<unsigned char>(n);
    h[1] = static_cast<unsigned char>(n >> 8);
    return h;
}

const ScoreRule kLoose{1, 1e9};

TEST(SqliteStore, MigratesOnceAndKeepsEverythingAcrossReopening) {
    support::TempDir dir;
    {
        // This store dies with its scope, so whatever the second one reads must have come from the
        // directory.
        SqliteStore store;
        std::string error;
        ASSERT_TRUE(store.Open(dir.path(), kLoose, error)) << error;
        EXPECT_EQ(store.SchemaVersion(), 3);
        ASSERT_EQ(store.SignIn(HashOf(1), std::string("Ana"), 0).status, StoreStatus::Ok);
        EXPECT_EQ(store.Post(HashOf(1), Board::Ties, 4, 10).verdict, ScoreVerdict::Accepted);
    }
    SqliteStore again;
    std::string error;
    ASSERT_TRUE(again.Open(dir.path(), kLoose, error)) << error;
    EXPECT_EQ(again.SchemaVersion(), 3);
    auto row = again.PlayerRow(HashOf(1), Board::Ties);
    ASSERT_EQ(row.status, StoreStatus::Ok);
    EXPECT_EQ(row.row.name, "Ana");
    EXPECT_EQ(row.row.score, 4);
    // Signing in again finds the same player; a new name renames it, none keeps it.
    EXPECT_EQ(again.SignIn(HashOf(1), std::nullopt, 20).player.scores[2], 4);
    EXPECT_EQ(again.SignIn(HashOf(1), std::string("Bea"), 20).player.name, "Bea");
    // Three sign-ins under one hash, one before the reopening and two after it, still make a
    // single player.
    EXPECT_EQ(again.PlayerCount(), 1);
}

TEST(SqliteStore, AnOlderDatabaseIsMigratedAndKeepsItsRanks) {
    support::TempDir dir;
    std::string error;
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(dir.path(), kLoose, error));
        // Players 0 to 3 end with 0, 2, 4 and 6 wins, so player 3 leads and player 0 comes fourth.
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(store.SignIn(HashOf(i), std::nullopt, 0).status, StoreStatus::Ok);
            store.Post(HashOf(i), Board::Wins, i * 2, 1);
        }
        // Back to how a server of schema version 2 left it.
        ASSERT_TRUE(store.database().Exec("DROP TABLE score_counts; PRAGMA user_version=2", error))
            << error;
    }
    SqliteStore store;
    // Opening has to fill the dropped counts again from the scores already stored, since nothing
    // is posted before the ranks are read.
    ASSERT_TRUE(store.Open(dir.path(), kLoose, error)) << error;
    EXPECT_EQ(store.SchemaVersion(), 3);
    EXPECT_EQ(store.PlayerRow(HashOf(3), Board::Wins).row.rank, 1);
    EXPECT_EQ(store.PlayerRow(HashOf(0), Board::Wins).row.rank, 4);
    // Nobody posted to this board, so all four players share its first rank.
    EXPECT_EQ(store.PlayerRow(HashOf(0), Board::Ties).row.rank, 1);
    // And the counts go on from there.
    store.Post(HashOf(0), Board::Wins, 9, 2);
    EXPECT_EQ(store.PlayerRow(HashOf(0), Board::Wins).row.rank, 1);
    // The wins are now 9, 6, 4 and 2, so player 3 drops by one place.
    EXPECT_EQ(store.PlayerRow(HashOf(3), Board::Wins).row.rank, 2);
}

TEST(SqliteStore, ADatabaseFromANewerServerIsNotTouched) {
    support::TempDir dir;
    std::string error;
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(dir.path(), kLoose, error));
        ASSERT_TRUE(store.database().Exec("PRAGMA user_version=99", error));
    }
    SqliteStore store;
    EXPECT_FALSE(store.Open(dir.path(), kLoose, error));
    EXPECT_NE(error.find("99"), std::string::npos) << error;
}

TEST(SqliteStore, TopRowsShareRanksOnEqualScoresAndAPlayerKnowsItsRank) {
    SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.Open("", kLoose, error)) << error;
    // Sorted, these are 9, 9, 5, 5, 1, 0. A rank is one more than the number of players with a
    // higher score, which gives 1, 1, 3, 3, 5, 6.
    const int64_t wins[] = {5, 9, 5, 1, 9, 0};
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(store.SignIn(HashOf(i), "P" + std::to_string(i), 0).status, StoreStatus::Ok);
        store.Post(HashOf(i), Board::Wins, wins[i], 1);
    }
    auto top = store.Top(Board::Wins, 4).rows;
    ASSERT_EQ(top.size(), 4u);
    // 9, 9 share rank 1; the two fives share rank 3; ties broken by who came first.
    EXPECT_EQ(top[0].name, "P1");
    EXPECT_EQ(top[1].name, "P4");
    EXPECT_EQ(top[2].name, "P0");
    EXPECT_EQ(top[3].name, "P2");
    const int64_t ranks[] = {1, 1, 3, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(top[i].rank, ranks[i]);
    EXPECT_EQ(store.PlayerRow(HashOf(3), Board::Wins).row.rank, 5);
    EXPECT_EQ(store.PlayerRow(HashOf(5), Board::Wins).row.rank, 6);
    EXPECT_EQ(store.PlayerRow(HashOf(5), Board::Losses).row.rank, 1);  // everyone at 0
    // Number 77 never signed in; reading and posting must both say so.
    EXPECT_EQ(store.PlayerRow(HashOf(77), Board::Wins).status, StoreStatus::UnknownPlayer);
    EXPECT_EQ(store.Post(HashOf(77), Board::Wins, 1, 1).status, StoreStatus::UnknownPlayer);
    EXPECT_NE(store.TopQueryPlan(Board::Wins).find("players_wins"), std::string::npos)
        << store.TopQueryPlan(Board::Wins);
}

}  // namespace
}  // namespace services
