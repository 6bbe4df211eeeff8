#pragma once
// The players and their three boards, kept in one SQLite file (WAL, every write one
// transaction, so a killed server loses at most the post it was writing). The store of a single
// server; its calls run on the server's loop thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board_store.h"
#include "score_rule.h"
#include "sqlite_db.h"

namespace services {

class SqliteStore final : public BoardStore {
  public:
    // `directory` empty: an in-memory store. Otherwise DIR/boards.sqlite3, created and migrated.
    bool Open(const std::string& directory, const ScoreRule& rule, std::string& error);
    int SchemaVersion() const;

    SignInResult SignIn(const SecretHash& hash, const std::optional<std::string>& name,
                        double now) override;
    PostResult Post(const SecretHash& hash, Board board, int64_t score, double now) override;
    RowResult PlayerRow(const SecretHash& hash, Board board) override;
    TopResult Top(Board board, int count) override;

    std::optional<Player> Find(const SecretHash& hash);
    int64_t RankOf(Board board, int64_t score);
    int64_t PlayerCount();
    // Counts every board's scores again from the players (after a bulk load).
    bool RecountScores(std::string& error);

    // For benchmarks: how SQLite runs the top-N read.
    std::string TopQueryPlan(Board board);
    Database& database() { return db_; }

  private:
    bool Migrate(std::string& error);
    void PrepareStatements();
    bool Count(int board, int64_t score, int64_t players);  // adds to a score's player count

    Database db_;
    ScoreRule rule_;
    Statement find_, insert_, rename_, count_;
    std::array<Statement, kBoards> top_, rank_, update_;
};

}  // namespace services
