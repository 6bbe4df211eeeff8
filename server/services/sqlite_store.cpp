/*
 * Keeps players and their three counters in SQLite, with a second table that counts how many
 * players hold each score. Open brings the schema up to date and then prepares the statements that
 * the other methods reuse. Sign-ins and posts change both tables within one transaction, because
 * ranks are summed from score_counts and would drift if the two disagreed. The prepared statements
 * are shared state: each use resets its statement before binding, and calls must not overlap.
 */
#include "sqlite_store.h"

#include <filesystem>

namespace services {

namespace {

// The order is fixed by the stored data: index 0, 1 and 2 are also the board numbers in
// score_counts and the order of the score columns in find_.
constexpr const char* kColumns[kBoards] = {"wins", "losses", "ties"};

// Each entry moves the schema one version up; a database is brought to the last one at start.
constexpr const char* kMigrations[] = {
    // 1: players with their three counters and the credit of the bounded-rate rule.
    "CREATE TABLE players ("
    " id INTEGER PRIMARY KEY,"
    " secret_hash BLOB NOT NULL UNIQUE,"
    " name TEXT NOT NULL,"
    " wins INTEGER NOT NULL DEFAULT 0,"
    " losses INTEGER NOT NULL DEFAULT 0,"
    " ties INTEGER NOT NULL DEFAULT 0,"
    " credit REAL NOT NULL,"
    " credit_at REAL NOT NULL,"
    " created_at REAL NOT NULL)",
    // 2: one index a board, so the top N and a rank are read without a scan of the table.
    "CREATE INDEX players_wins ON players (wins DESC, id);"
    "CREATE INDEX players_losses ON players (losses DESC, id);"
    "CREATE INDEX players_ties ON players (ties DESC, id)",
    // 3: how many players hold each score of each board, so a rank is a sum over the few
    // scores above it rather than a count of every player above it.
    "CREATE TABLE score_counts ("
    " board INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " players INTEGER NOT NULL,"
    " PRIMARY KEY (board, score)) WITHOUT ROWID;"
    "INSERT INTO score_counts SELECT 0, wins, count(*) FROM players GROUP BY wins;"
    "INSERT INTO score_counts SELECT 1, losses, count(*) FROM players GROUP BY losses;"
    "INSERT INTO score_counts SELECT 2, ties, count(*) FROM players GROUP BY ties",
};

// Rebuilds the counts from players, the source of truth, with the same inserts as the third
// migration.
constexpr const char* kRecount =
    "DELETE FROM score_counts;"
    "INSERT INTO score_counts SELECT 0, wins, count(*) FROM players GROUP BY wins;"
    "INSERT INTO score_counts SELECT 1, losses, count(*) FROM players GROUP BY losses;"
    "INSERT INTO score_counts SELECT 2, ties, count(*) FROM players GROUP BY ties";

// Only a view of the hash's bytes, so the hash must live until the bind has copied them.
std::string_view Blob(const SecretHash& hash) {
    return {reinterpret_cast<const char*>(hash.data()), hash.size()};
}

}  // namespace

bool SqliteStore::Open(const std::string& directory, const ScoreRule& rule, std::string& error) {
    rule_ = rule;
    std::string path = ":memory:";
    if (!directory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(directory, ec);
        if (ec) {
            error = "cannot make " + directory + ": " + ec.message();
            return false;
        }
        path = (std::filesystem::path(directory) / "boards.sqlite3").string();
    }
    if (!db_.Open(path, error)) return false;
    // WAL with NORMAL sync survives a killed process with every committed post; only a power
    // cut may lose the last few.
    if (!db_.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON",
                  error))
        return false;
    // Migration comes before preparing, since the statements name tables and columns that a new
    // database does not have yet.
    if (!Migrate(error)) return false;
    PrepareStatements();
    return true;
}

// A new database reads 0, which makes Migrate start with the first entry.
int SqliteStore::SchemaVersion() const {
    Statement version = db_.Prepare("PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Int(0)) : -1;
}

bool SqliteStore::Migrate(std::string& error) {
    int version = SchemaVersion();
    int latest = static_cast<int>(std::size(kMigrations));
    // A schema from a newer server is refused, since this code cannot know what its tables mean.
    if (version > latest) {
        error = "the database has schema version " + std::to_string(version) +
                ", newer than this server's " + std::to_string(latest);
        return false;
    }
    // Entry v leads from version v to v + 1: a database at version 1 runs entries 1 and 2 and ends
    // at 3. Entries must keep their places, as the stored version is an index into them.
    for (int v = version; v < latest; ++v) {
        // The version number is written in the same transaction as the change, so a failure leaves
        // the database at the last finished step and the next start resumes there.
        Transaction tx(db_);
        if (!tx.ok() || !db_.Exec(kMigrations[v], error) ||
            !db_.Exec("PRAGMA user_version=" + std::to_string(v + 1), error) || !tx.Commit()) {
            // A failed BEGIN or COMMIT leaves error empty, so the connection's own message is
            // used.
            if (error.empty()) error = db_.LastError();
            error = "migration to schema version " + std::to_string(v + 1) + " failed: " + error;
            return false;
        }
    }
    return true;
}

void SqliteStore::PrepareStatements() {
    find_ = db_.Prepare(
        "SELECT id, name, wins, losses, ties, credit, credit_at FROM players WHERE secret_hash=?");
    insert_ = db_.Prepare(
        "INSERT INTO players (secret_hash, name, credit, credit_at, created_at) "
        "VALUES (?, ?, ?, ?, ?)");
    rename_ = db_.Prepare("UPDATE players SET name=? WHERE id=?");
    // Adds to the count of a score, creating its row on first use. With -1 a count goes down, and
    // a row that reaches 0 stays, adding nothing to later sums.
    count_ = db_.Prepare(
        "INSERT INTO score_counts (board, score, players) VALUES (?, ?, ?) "
        "ON CONFLICT (board, score) DO UPDATE SET players = players + excluded.players");
    for (int i = 0; i < kBoards; ++i) {
        std::string c = kColumns[i];
        // The id breaks ties, so equal scores list the earlier player first, and the order is the
        // one the board's index already holds.
        top_[i] = db_.Prepare("SELECT id, name, " + c + " FROM players ORDER BY " + c +
                              " DESC, id LIMIT ?");
        // With no higher score the sum is NULL, which coalesce turns into 0.
        rank_[i] = db_.Prepare("SELECT coalesce(sum(players), 0) FROM score_counts WHERE board=" +
                               std::to_string(i) + " AND score > ?");
        update_[i] =
            db_.Prepare("UPDATE players SET " + c + "=?, credit=?, credit_at=? WHERE id=?");
    }
}

std::optional<Player> SqliteStore::Find(const SecretHash& hash) {
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    find_.Reset();
    find_.BindBlob(1, Blob(hash));
    if (!find_.Step()) return std::nullopt;
    Player p;
    p.id = find_.Int(0);
    p.name = find_.Text(1);
    for (int i = 0; i < kBoards; ++i) p.scores[i] = find_.Int(2 + i);
    find_.Reset();  // a statement left on a row would hold its read snapshot open
    return p;
}

SignInResult SqliteStore::SignIn(const SecretHash& hash, const std::optional<std::string>& name,
                                 double now) {
    const SignInResult refused{StoreStatus::Refused, {}};
    // The write lock is held before the lookup, so two connections cannot both find the hash
    // missing and insert it. Each early return below rolls everything back through the destructor.
    Transaction tx(db_);
    if (!tx.ok()) return refused;
    auto player = Find(hash);
    // A player without a name is named after the id, which exists only after the insert. "Player"
    // fills the NOT NULL column until the rename makes it, say, "Player 7".
    if (!player) {
        insert_.Reset();
        insert_.BindBlob(1, Blob(hash))
            .Bind(2, std::string_view(name ? *name : std::string("Player")))
            .Bind(3, rule_.burst)
            .Bind(4, now)
            .Bind(5, now);
        // A write returns no row, so success is a false Step() together with Done().
        if (insert_.Step() || !insert_.Done()) return refused;
        player = Player{sqlite3_last_insert_rowid(db_.handle()), name.value_or(""), {}};
        if (!name) player->name = "Player " + std::to_string(player->id);
        rename_.Reset();
        rename_.Bind(1, std::string_view(player->name)).Bind(2, player->id);
        if (rename_.Step() || !rename_.Done()) return refused;
        // A new player enters every board at score 0, so the counts of each board add up to the
        // number of players.
        for (int b = 0; b < kBoards; ++b)
            if (!Count(b, 0, 1)) return refused;
    } else if (name && *name != player->name) {
        rename_.Reset();
        rename_.Bind(1, std::string_view(*name)).Bind(2, player->id);
        if (rename_.Step() || !rename_.Done()) return refused;
        player->name = *name;
    }
    if (!tx.Commit()) return refused;
    return {StoreStatus::Ok, std::move(*player)};
}

PostResult SqliteStore::Post(const SecretHash& hash, Board board, int64_t score, double now) {
    PostResult result;
    int b = static_cast<int>(board);
    {
        // The stored score and credit are read under the write lock, so the decision still holds
        // when its result is written.
        Transaction tx(db_);
        if (!tx.ok()) return {StoreStatus::Refused, ScoreVerdict::Accepted, {}};
        find_.Reset();
        find_.BindBlob(1, Blob(hash));
        if (!find_.Step()) return {StoreStatus::UnknownPlayer, ScoreVerdict::Accepted, {}};
        int64_t id = find_.Int(0);
        int64_t stored = find_.Int(2 + b);
        ScoreDecision decision =
            DecideScore(rule_, stored, score, find_.Real(5), find_.Real(6), now);
        // The name is copied into the result before the reset, after which the columns can no
        // longer be read.
        result = {StoreStatus::Ok, decision.verdict, {0, id, find_.Text(1), stored}};
        find_.Reset();
        // A refused post writes nothing, so credit and credit_at keep belonging together and the
        // refill since then is not lost.
        if (decision.verdict == ScoreVerdict::Accepted) {
            auto& update = update_[b];
            update.Reset();
            update.Bind(1, score).Bind(2, decision.credit).Bind(3, now).Bind(4, id);
            // Going from 5 to 8 takes one player from the count of 5 and adds one to that of 8. An
            // equal score moves no count, but the credit and its time are still stored.
            bool moved = score == stored || (Count(b, stored, -1) && Count(b, score, 1));
            // On failure the counts already moved are rolled back with the update, and the row
            // returned still shows the stored score.
            if (update.Step() || !update.Done() || !moved || !tx.Commit()) {
                result.status = StoreStatus::Refused;
                return result;
            }
            result.row.score = score;
        }
    }
    // Ranked after the transaction has ended: by the new score when accepted, by the stored one
    // when refused.
    result.row.rank = RankOf(board, result.row.score);
    return result;
}

RowResult SqliteStore::PlayerRow(const SecretHash& hash, Board board) {
    auto player = Find(hash);
    if (!player) return {StoreStatus::UnknownPlayer, {}};
    int64_t score = player->scores[static_cast<int>(board)];
    return {StoreStatus::Ok, Row{RankOf(board, score), player->id, player->name, score}};
}

TopResult SqliteStore::Top(Board board, int count) {
    auto& top = top_[static_cast<int>(board)];
    top.Reset();
    top.Bind(1, static_cast<int64_t>(count));
    TopResult result;
    while (top.Step()) result.rows.push_back(Row{0, top.Int(0), top.Text(1), top.Int(2)});
    // The rows come out of the loop with rank 0 and in board order, which the ranking needs.
    RankInOrder(result.rows);
    return result;
}

// The rank is one more than the number of players with a strictly higher score, so ties share it:
// scores 9, 9 and 7 give 1, 1 and 3. A failed read gives 0, which is no real rank.
int64_t SqliteStore::RankOf(Board board, int64_t score) {
    auto& rank = rank_[static_cast<int>(board)];
    rank.Reset();
    rank.Bind(1, score);
    int64_t above = rank.Step() ? rank.Int(0) : -1;
    rank.Reset();
    return above + 1;
}

// Here players is a change, not a total. Callers run it inside their own transaction, together
// with the change to players that it mirrors.
bool SqliteStore::Count(int board, int64_t score, int64_t players) {
    count_.Reset();
    count_.Bind(1, static_cast<int64_t>(board)).Bind(2, score).Bind(3, players);
    return !count_.Step() && count_.Done();
}

bool SqliteStore::RecountScores(std::string& error) {
    // Emptying and refilling share one transaction, so other connections do not see the table
    // empty and a failure keeps the old counts.
    Transaction tx(db_);
    return tx.ok() && db_.Exec(kRecount, error) && tx.Commit();
}

int64_t SqliteStore::PlayerCount() {
    Statement count = db_.Prepare("SELECT count(*) FROM players");
    return count.Step() ? count.Int(0) : 0;
}

std::string SqliteStore::TopQueryPlan(Board board) {
    std::string c = kColumns[static_cast<int>(board)];
    // Repeats the text of the top_ query with a fixed limit, so a change to one must be made in
    // the other for the plan to stay true. Column 3 holds the readable detail of each plan step.
    Statement plan = db_.Prepare("EXPLAIN QUERY PLAN SELECT id, name, " + c +
                                 " FROM players ORDER BY " + c + " DESC, id LIMIT 10");
    std::string text;
    while (plan.Step()) text += plan.Text(3) + "\n";
    return text;
}

}  // namespace services
