/*
 * Turns the reward file's JSON into a RewardTables value, or refuses it as a whole.
 * LoadRewardTables reads the file and hands the text to ParseRewardTables, which finds each list
 * with Member and copies it with ReadInts or ReadSeconds. The first failure ends the work: the
 * helper that meets it writes the error text, and the caller returns nothing.
 */
#include "content/screens/RewardTables.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/prefs/AtomicFile.h"

namespace content {

namespace {

using nlohmann::json;

std::string Where(const std::string& entry) {
    return std::string(kRewardTablesFile) + ": " + entry;
}

// The pointer returned points into the parent document, so it is good only while that document
// lives unchanged.
const json* Member(const json& parent, const char* group, const char* name, std::string& error) {
    auto g = parent.find(group);
    if (g == parent.end() || !g->is_object()) {
        error = Where("no object \"" + std::string(group) + "\"");
        return nullptr;
    }
    auto m = g->find(name);
    if (m == g->end() || !m->is_array()) {
        error = Where("\"" + std::string(group) + "." + name + "\" is not a list");
        return nullptr;
    }
    return &*m;
}

// Extra entries are accepted and copied too, so a finished list may be longer than kDays or
// kBoxes, never shorter.
bool LongEnough(const json& list, const std::string& entry, size_t least, std::string& error) {
    if (list.size() >= least) return true;
    error = Where("\"" + entry + "\" needs at least " + std::to_string(least) + " entries, has " +
                  std::to_string(list.size()));
    return false;
}

bool ReadInts(const json& list, const std::string& entry, size_t least, std::vector<int>& out,
              std::string& error) {
    if (!LongEnough(list, entry, least, error)) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& v = list[i];
        // A value such as 5.0 is refused, since the library holds it as floating point. An
        // unsigned number too large for int64_t turns negative in get and fails the first bound;
        // the second bound keeps the later cast to int exact.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 ||
            v.get<int64_t>() > std::numeric_limits<int>::max()) {
            error = Where("\"" + entry + "\"[" + std::to_string(i) + "] must be a whole number from 0 to " +
                          std::to_string(std::numeric_limits<int>::max()));
            return false;
        }
        out.push_back(static_cast<int>(v.get<int64_t>()));
    }
    return true;
}

bool ReadSeconds(const json& list, const std::string& entry, size_t least, std::vector<float>& out,
                 std::string& error) {
    if (!LongEnough(list, entry, least, error)) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& v = list[i];
        // Anything that is not a number becomes -1 and fails the range check with the same
        // message. The limit 86400 is 24 * 60 * 60 and itself passes.
        const double seconds = v.is_number() ? v.get<double>() : -1;
        if (!std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
            error = Where("\"" + entry + "\"[" + std::to_string(i) +
                          "] must be seconds above 0 and at most a day");
            return false;
        }
        out.push_back(static_cast<float>(seconds));
    }
    return true;
}

}  // namespace

std::optional<RewardTables> ParseRewardTables(std::string_view text, std::string& error) {
    // Declared outside the try block because the list pointers below refer into it.
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        error = Where(std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = Where("the top level must be an object");
        return std::nullopt;
    }
    RewardTables tables;
    const json* gifts = Member(doc, "dailyGift", "giftValue", error);
    // The short circuit keeps the message from Member: without a list the reader does not run.
    if (!gifts || !ReadInts(*gifts, "dailyGift.giftValue", RewardTables::kDays, tables.giftValue, error))
        return std::nullopt;
    const json* timers = Member(doc, "onlineReward", "timerTarget", error);
    if (!timers ||
        !ReadSeconds(*timers, "onlineReward.timerTarget", RewardTables::kBoxes, tables.timerTarget, error))
        return std::nullopt;
    const json* multipliers = Member(doc, "onlineReward", "lst_ValueXCoin", error);
    if (!multipliers || !ReadInts(*multipliers, "onlineReward.lst_ValueXCoin", RewardTables::kBoxes,
                                  tables.lst_ValueXCoin, error))
        return std::nullopt;
    // Drops any text the caller's string held before, so success comes with an empty error.
    error.clear();
    return tables;
}

std::optional<RewardTables> LoadRewardTables(const std::filesystem::path& dataDir, std::string& error) {
    std::string text, why;
    if (platform::ReadWholeFile(dataDir / kRewardTablesFile, text, why) != platform::ReadResult::Ok) {
        error = Where("cannot be read" + (why.empty() ? std::string() : " (" + why + ")"));
        return std::nullopt;
    }
    return ParseRewardTables(text, error);
}

}  // namespace content
