#pragma once
// The kinds of message the service stores, each with its members in wire order. A telemetry body
// carries no event name, so its kind is recognised by its set of member names.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qtserver {

enum class ColumnType { Int, Long, Text };

struct Column {
    const char* name;
    ColumnType type;
};

struct MessageKind {
    const char* table;
    std::vector<Column> columns;
};

// The play reports posted to the telemetry endpoint.
const std::vector<MessageKind>& TelemetryKinds();
// The device announcement posted to "/api/user.jsp".
const MessageKind& NotifyUserKind();

// The telemetry kind whose member names are exactly the body's, or null.
const MessageKind* Classify(const nlohmann::json& body);
// Empty when every member of `kind` is present with its type; otherwise what is wrong.
std::string CheckMembers(const MessageKind& kind, const nlohmann::json& body);

}  // namespace qtserver
