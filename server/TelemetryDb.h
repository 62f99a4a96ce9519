#pragma once
// The service's SQLite database: one table per message kind, a column per member (in wire order)
// plus the time of arrival and the raw body as received. Safe to use from the server's threads.
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "server/MessageKinds.h"

struct sqlite3;

namespace qtserver {

class TelemetryDb {
  public:
    TelemetryDb() = default;
    ~TelemetryDb();
    TelemetryDb(const TelemetryDb&) = delete;
    TelemetryDb& operator=(const TelemetryDb&) = delete;

    // Opens (or creates) the file and every table. False with `error` set when it cannot.
    bool Open(const std::string& file, std::string& error);
    // Stores one message whose members CheckMembers has accepted.
    bool Insert(const MessageKind& kind, const nlohmann::json& body, const std::string& raw,
                std::string& error);

  private:
    bool Exec(const std::string& sql, std::string& error);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace qtserver
