#pragma once
// The players and their three boards, kept in one SQLite file (WAL, every write one
// transaction, so a killed server loses at most the post it was writing). A player is found by
// the hash of its install secret; the secret itself is never stored.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "score_rule.h"
#include "sqlite_db.h"

namespace services {

enum class Board { Wins = 0, Losses = 1, Ties = 2 };
inline constexpr int kBoards = 3;

// "wins", "losses", "ties"; nullopt for anything else.
std::optional<Board> BoardNamed(std::string_view name);
std::string_view BoardName(Board board);

using SecretHash = std::array<unsigned char, 32>;

struct Player {
    int64_t id = 0;
    std::string name;
    std::array<int64_t, kBoards> scores{};
};

struct Row {
    int64_t rank = 0;  // 1 for the highest score; equal scores share a rank
    int64_t player = 0;
    std::string name;
    int64_t score = 0;
};

struct PostResult {
    bool found = false;  // false: no player with this secret
    bool stored = true;  // false: the database refused the write
    ScoreVerdict verdict = ScoreVerdict::Accepted;
    Row row;  // the player's row after the post (or as it stands, when refused)
};

class Store {
  public:
    // `directory` empty: an in-memory store. Otherwise DIR/boards.sqlite3, created and migrated.
    bool Open(const std::string& directory, const ScoreRule& rule, std::string& error);
    int SchemaVersion() const;

    // Finds or creates the player. `name` renames it when given; a new player without one is
    // "Player N". nullopt when the database refused.
    std::optional<Player> SignIn(const SecretHash& hash, const std::optional<std::string>& name,
                                 double now);
    std::optional<Player> Find(const SecretHash& hash);
    PostResult Post(const SecretHash& hash, Board board, int64_t score, double now);
    // The player-centred page of one row.
    std::optional<Row> PlayerRow(const SecretHash& hash, Board board);
    std::vector<Row> Top(Board board, int count);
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
