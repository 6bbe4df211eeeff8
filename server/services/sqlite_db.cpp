/*
 * Wraps SQLite's C handles so that statements, the connection and open transactions are released
 * by destructors. A statement goes through reset, bind, step and column reads, in that order, and
 * its last result code is kept to tell the end of the rows from an error.
 */
#include "sqlite_db.h"

#include <utility>

namespace services {

Statement::Statement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK) {
        // A null handle is what ok() reports as a failed prepare.
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// The source is left with null, so the handle is finalized once only.
Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), last_(other.last_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        last_ = other.last_;
    }
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

bool Statement::Step() {
    last_ = sqlite3_step(stmt_);
    return last_ == SQLITE_ROW;
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // SQL NULL comes back as a null pointer and is read as an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the old bindings, so they are cleared separately.
    sqlite3_clear_bindings(stmt_);
    last_ = SQLITE_OK;
}

Database::~Database() {
    // The v2 close tolerates statements not yet finalized and frees the connection after the last
    // one.
    if (db_) sqlite3_close_v2(db_);
}

bool Database::Open(const std::string& path, std::string& error) {
    // NOMUTEX leaves out the connection's lock, so two threads must not use it at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + LastError();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

bool Database::Exec(std::string_view sql, std::string& error) {
    char* message = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : LastError();
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::string Database::LastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

Transaction::Transaction(Database& db) : db_(db) {
    std::string ignored;
    // IMMEDIATE takes the write lock now, so what the body reads cannot be changed by another
    // connection before it writes.
    open_ = db_.Exec("BEGIN IMMEDIATE", ignored);
}

Transaction::~Transaction() {
    std::string ignored;
    if (open_) db_.Exec("ROLLBACK", ignored);
}

bool Transaction::Commit() {
    std::string ignored;
    if (!open_) return false;
    // Cleared first so the destructor does not roll back a second time. A failed COMMIT can leave
    // the transaction open, hence the ROLLBACK below.
    open_ = false;
    if (db_.Exec("COMMIT", ignored)) return true;
    db_.Exec("ROLLBACK", ignored);
    return false;
}

}  // namespace services
