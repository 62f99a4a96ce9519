/*
 * Describes the stored messages as tables of typed columns and matches JSON bodies against them.
 * Classify looks at member names alone and picks a telemetry kind; CheckMembers then verifies
 * presence and types for a kind already chosen. The announcement kind stays out of the telemetry
 * list, so Classify can't return it and its caller has to name it.
 */
#include "server/MessageKinds.h"

#include <limits>
#include <set>

namespace qtserver {

namespace {

constexpr ColumnType I = ColumnType::Int, L = ColumnType::Long, T = ColumnType::Text;

// The JSON library keeps parsed non-negative integers as unsigned, so both integer cases test that
// form separately. A number written as 3.0 is a float and fits neither.
bool Fits(const nlohmann::json& v, ColumnType type) {
    switch (type) {
        case ColumnType::Text:
            return v.is_string();
        case ColumnType::Long:
            // The limit is 9223372036854775807; one more still parses as unsigned but would not
            // fit a signed 64-bit column.
            return v.is_number_integer() &&
                   !(v.is_number_unsigned() &&
                     v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()));
        case ColumnType::Int:
            if (!v.is_number_integer()) return false;
            // Must come before the signed read: 18446744073709551615 converted to int64_t would
            // become -1 and pass the range test.
            if (v.is_number_unsigned())
                return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
            return v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

const char* TypeWord(ColumnType type) {
    return type == ColumnType::Text  ? "a string"
           : type == ColumnType::Int ? "a 32-bit integer"
                                     : "an integer";
}

}  // namespace

const std::vector<MessageKind>& TelemetryKinds() {
    // Built once and kept for the life of the program, which keeps the pointers that Classify
    // returns valid.
    static const std::vector<MessageKind> kinds = {
        {"cs_level_log",
         {{"clientTime", L},
          {"level", I},
          {"difficulty", T},
          {"duration", I},
          {"status", T},
          {"where", T},
          {"country", T},
          {"version", T},
          {"platform", T}}},
        {"cs_ad_log",
         {{"clientTime", L},
          {"sessionId", T},
          {"type", T},
          {"adId", T},
          {"adSource", T},
          {"adName", T},
          {"adWhere", T},
          {"level", I},
          {"country", T},
          {"version", T},
          {"platform", T}}},
        {"cs_resource_log",
         {{"clientTime", L},
          {"flowType", T},
          {"itemType", T},
          {"itemId", T},
          {"currency", T},
          {"amount", I},
          {"level", I},
          {"country", T},
          {"version", T},
          {"platform", T}}},
        {"cs_load_game_log", {{"clientTime", L}, {"timeLoadGame", L}, {"level", I}}},
        {"cs_update_ad_log", {{"clientTime", L}, {"sessionId", T}, {"status", T}}},
    };
    return kinds;
}

const MessageKind& NotifyUserKind() {
    static const MessageKind kind = {"cs_notify_user",
                                     {{"clientTime", L},
                                      {"request_id", T},
                                      {"player_id", T},
                                      {"player_name", T},
                                      {"version", T},
                                      {"platform", T},
                                      {"country", T},
                                      {"timezone", T}}};
    return kind;
}

// Member order does not matter, but one extra or absent name gives null. For example clientTime,
// sessionId and status together select cs_update_ad_log. A new kind needs a set of names of its
// own, since the first match wins.
const MessageKind* Classify(const nlohmann::json& body) {
    if (!body.is_object()) return nullptr;
    std::set<std::string> names;
    for (const auto& [k, v] : body.items()) names.insert(k);
    for (const MessageKind& kind : TelemetryKinds()) {
        std::set<std::string> expected;
        for (const Column& c : kind.columns) expected.insert(c.name);
        if (expected == names) return &kind;
    }
    return nullptr;
}

// Reports the first problem in column order. Extra members are not reported, which matters for the
// announcement kind, as it does not pass through the exact match of Classify.
std::string CheckMembers(const MessageKind& kind, const nlohmann::json& body) {
    if (!body.is_object()) return "the body is not a JSON object";
    for (const Column& c : kind.columns) {
        auto it = body.find(c.name);
        if (it == body.end()) return std::string("member \"") + c.name + "\" is missing";
        if (!Fits(*it, c.type)) return std::string("member \"") + c.name + "\" is not " + TypeWord(c.type);
    }
    return {};
}

}  // namespace qtserver
