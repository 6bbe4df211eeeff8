#pragma once
// A thin owner of one SQLite connection and its prepared statements, so the store reads as SQL
// and not as error plumbing. Every failure carries SQLite's own message.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    bool ok() const { return stmt_ != nullptr; }
    // Binds by position (from 1).
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, std::string_view bytes);
    // Steps once: true while a row is there. Done() tells a finished statement from an error.
    bool Step();
    bool Done() const { return last_ == SQLITE_DONE; }
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    void Reset();  // ready to bind and run again

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int last_ = SQLITE_OK;
};

class Database {
  public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // `path` ":memory:" keeps everything in memory.
    bool Open(const std::string& path, std::string& error);
    bool Exec(std::string_view sql, std::string& error);
    Statement Prepare(std::string_view sql) const { return Statement(db_, sql); }
    std::string LastError() const;
    sqlite3* handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Runs its body inside BEGIN IMMEDIATE ... COMMIT; a body that does not Commit() rolls back.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    bool ok() const { return open_; }
    bool Commit();

  private:
    Database& db_;
    bool open_ = false;
};

}  // namespace services
