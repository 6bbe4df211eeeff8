#pragma once
// What the boards' pages need of a storage: players found by the hash of their install secret
// (never the secret), their names, the three boards with ranks, and the bounded-rate rule kept
// on every post. A single server keeps them in SQLite (sqlite_store.h); the nodes of a cluster
// share them in Redis (redis_store.h). Each call is one atomic step of the storage.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "score_rule.h"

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

// Rows in board order (highest first, earlier player first among equals) get their ranks:
// position + 1, and equal scores the rank of the first of them.
void RankInOrder(std::vector<Row>& rows);

enum class StoreStatus {
    Ok,
    UnknownPlayer,  // no player with this secret
    Refused,        // the storage refused the call (a failed write, an error reply)
    Unreachable,    // the storage cannot be reached now
};

struct SignInResult {
    StoreStatus status = StoreStatus::Ok;
    Player player;
};

struct PostResult {
    StoreStatus status = StoreStatus::Ok;
    ScoreVerdict verdict = ScoreVerdict::Accepted;
    Row row;  // the player's row after the post (its score as it stands, when refused)
};

struct RowResult {
    StoreStatus status = StoreStatus::Ok;
    Row row;
};

struct TopResult {
    StoreStatus status = StoreStatus::Ok;
    std::vector<Row> rows;
};

class BoardStore {
  public:
    virtual ~BoardStore() = default;

    // Finds or creates the player. `name` renames it when given; a new player without one is
    // "Player N". `now` is the caller's clock in seconds (a store with a clock of its own, shared
    // by every node, uses that instead).
    virtual SignInResult SignIn(const SecretHash& hash, const std::optional<std::string>& name,
                                double now) = 0;
    virtual PostResult Post(const SecretHash& hash, Board board, int64_t score, double now) = 0;
    // The player-centred page of one row.
    virtual RowResult PlayerRow(const SecretHash& hash, Board board) = 0;
    virtual TopResult Top(Board board, int count) = 0;
};

}  // namespace services
