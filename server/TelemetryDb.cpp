/*
 * Turns the message kinds' column lists into SQL and stores accepted messages in SQLite. Open has
 * to succeed before the first Insert, since it sets the connection and creates the tables. CREATE,
 * INSERT and the binding loop all walk the same column list, so a kind is described in one place.
 * One mutex covers both public calls, which keeps a statement and the error text read after it
 * together.
 */
#include "server/TelemetryDb.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

namespace qtserver {

namespace {

// Table and column names come from MessageKinds, never from a request.
std::string Quoted(const char* name) {
    return std::string("\"") + name + "\"";
}

// IF NOT EXISTS leaves a table from an earlier run as it is: a column added to a kind later does
// not appear in an existing file, and inserts naming it fail at prepare.
std::string CreateSql(const MessageKind& kind) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + Quoted(kind.table) +
                      " (id INTEGER PRIMARY KEY, received_at TEXT NOT NULL";
    for (const Column& c : kind.columns)
        sql += ", " + Quoted(c.name) + (c.type == ColumnType::Text ? " TEXT" : " INTEGER");
    return sql + ", raw TEXT NOT NULL)";
}

// Two columns a and b give (received_at, "a", "b", raw) VALUES (?, ?, ?, ?). Insert binds in
// exactly this order, so the two change together.
std::string InsertSql(const MessageKind& kind) {
    std::string names = "received_at", marks = "?";
    for (const Column& c : kind.columns) {
        names += ", " + Quoted(c.name);
        marks += ", ?";
    }
    return "INSERT INTO " + Quoted(kind.table) + " (" + names + ", raw) VALUES (" + marks + ", ?)";
}

std::string UtcNowText() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

TelemetryDb::~TelemetryDb() {
    if (db_) sqlite3_close(db_);
}

// Takes no lock: Open already holds mutex_, and locking a std::mutex again on the same thread is
// undefined.
bool TelemetryDb::Exec(const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "sqlite error";
    sqlite3_free(message);
    return false;
}

bool TelemetryDb::Open(const std::string& file, std::string& error) {
    std::lock_guard lock(mutex_);
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually sets the handle even when opening fails, so its message can be read here
        // and the destructor still closes it.
        error = "cannot open database " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    // Wait up to 2000 ms for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL", error)) return false;
    for (const MessageKind& kind : TelemetryKinds())
        if (!Exec(CreateSql(kind), error)) return false;
    return Exec(CreateSql(NotifyUserKind()), error);
}

bool TelemetryDb::Insert(const MessageKind& kind, const nlohmann::json& body, const std::string& raw,
                         std::string& error) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = nullptr;
    std::string sql = InsertSql(kind);
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    std::string received = UtcNowText();
    // SQLite numbers parameters from 1, not 0.
    int at = 1;
    sqlite3_bind_text(stmt, at++, received.c_str(), -1, SQLITE_TRANSIENT);
    for (const Column& c : kind.columns) {
        // at and get_ref throw on a missing member or a wrong type, so the members must have been
        // checked before this call.
        const auto& v = body.at(c.name);
        if (c.type == ColumnType::Text) {
            const auto& s = v.get_ref<const std::string&>();
            sqlite3_bind_text(stmt, at++, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(stmt, at++, v.get<int64_t>());
        }
    }
    sqlite3_bind_text(stmt, at, raw.data(), static_cast<int>(raw.size()), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace qtserver
