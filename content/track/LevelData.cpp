/*
 * Turns level JSON into checked LevelDesign values. The loaders read a file and pass its text to
 * ParseLevel, which walks from the level to its roads and their options, carrying a Ctx that knows
 * where in the file it is. The first failed check throws Bad, and Guard turns that into an error
 * text and an empty result, so Bad does not leave ParseLevel. In each object the wanted fields are
 * read first and leftover keys are rejected afterwards.
 */
#include "content/track/LevelData.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"

namespace content {
namespace {

using nlohmann::json;

// Thrown by the checks below and turned into the caller's error text at the top.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The place in the file that a check is looking at. Key and Index leave this object alone and
// return a longer path, so a caller's Ctx stays valid for its next field. From an empty root,
// Key("roads").Index(3).Key("option1") gives "roads[3].option1".
struct Ctx {
    std::string path;  // entry path inside the file, e.g. "roads[3].option1"
    Ctx Key(const std::string& key) const { return {path.empty() ? key : path + "." + key}; }
    Ctx Index(size_t i) const { return {path + "[" + std::to_string(i) + "]"}; }
    [[noreturn]] void Fail(const std::string& what) const {
        throw Bad((path.empty() ? "" : path + ": ") + what);
    }
};

// The result is a reference into `obj`, so it must not outlive the parsed document. On a value
// that is not an object, find also comes back empty and the error would read "missing"; callers
// run RequireObject first to get the clearer message.
const json& Field(const json& obj, const std::string& key, const Ctx& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) ctx.Key(key).Fail("missing");
    return *it;
}

void RequireObject(const json& j, const Ctx& ctx) {
    if (!j.is_object()) ctx.Fail("must be an object");
}

// Both limits are inclusive. A number written with a decimal point, such as 3.0, is refused even
// when its value is whole.
int Int(const json& obj, const std::string& key, int lo, int hi, const Ctx& ctx) {
    const json& j = Field(obj, key, ctx);
    if (!j.is_number_integer()) ctx.Key(key).Fail("must be a whole number");
    // Unsigned values above the signed range must not come back negative.
    const bool big = j.is_number_unsigned() && j.get<uint64_t>() > uint64_t{INT64_MAX};
    // A huge value is replaced by INT64_MAX, which is above any int limit, so the range check
    // below is sure to refuse it. Read directly as signed, 18446744073709551615 would turn into
    // -1.
    const auto v = big ? INT64_MAX : j.get<int64_t>();
    // The message prints an unsigned value from the document itself, so it shows the number as
    // written and not the replacement.
    if (v < lo || v > hi)
        ctx.Key(key).Fail((j.is_number_unsigned() ? std::to_string(j.get<uint64_t>()) : std::to_string(v)) +
                          " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    // The cast loses nothing, because v now lies between two int limits.
    return static_cast<int>(v);
}

bool Bool(const json& obj, const std::string& key, const Ctx& ctx) {
    const json& j = Field(obj, key, ctx);
    if (!j.is_boolean()) ctx.Key(key).Fail("must be true or false");
    return j.get<bool>();
}

std::string String(const json& obj, const std::string& key, const Ctx& ctx) {
    const json& j = Field(obj, key, ctx);
    if (!j.is_string()) ctx.Key(key).Fail("must be text");
    return j.get<std::string>();
}

// Matching is exact, capitals included: "gate" is accepted where "Gate" is an unknown value.
template <class T>
T OneOf(const json& obj, const std::string& key, const std::map<std::string, T>& names, const Ctx& ctx) {
    std::string s = String(obj, key, ctx);
    auto it = names.find(s);
    if (it == names.end()) ctx.Key(key).Fail("unknown value \"" + s + "\"");
    return it->second;
}

// Runs after the fields have been read, so a misspelt required field is reported as the right name
// missing, and not as the wrong name unknown.
void OnlyKeys(const json& obj, const std::set<std::string>& allowed, const Ctx& ctx) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!allowed.count(it.key())) ctx.Key(it.key()).Fail("unknown entry");
}

struct SettingRange {
    const char* name;
    int lo, hi;
};

// The one list of trap names and settings that the parser accepts. Names must match the recipes
// and ApplyTrapSettings in TrackTemplates.cpp, which look them up by the same text. An empty list
// means the trap takes no settings, so giving it one is an error. Limits are inclusive and keep
// the later casts to enums in range.
const std::map<std::string, std::vector<SettingRange>>& TrapSettings() {
    static const std::map<std::string, std::vector<SettingRange>> table = {
        {"TrapSawType1", {{"kind", 0, 1}}},
        {"TrapSawType2", {{"kind", 0, 2}}},
        {"TrapWall", {{"length", 1, 8}, {"kind", 0, 1}}},
        {"TrapThorn", {{"thornNumber", 1, 10}, {"position", 0, 2}}},
        {"TrapRamp", {{"rampNumber", 1, 5}}},
        {"TrapSpinDiskMulti", {{"diskNumber", 1, 10}, {"position", 0, 2}}},
        {"TrapSpinClubSingle", {{"position", 0, 1}}},
        {"TrapSpinClubDouble", {{"position", 0, 1}}},
        {"TrapSpinClubFour", {{"position", 0, 1}}},
        {"TrapYellowSpinClubH", {{"position", 0, 1}}},
        {"TrapYellowSpinClubV", {}},
        {"TrapSpinDiskPlatform", {{"type", 0, 2}}},
        {"TrapPitGroup", {{"pos", 0, 1}}},
        {"TrapSpikeTrip", {}},
        {"TrapFoldBridge", {}},
        {"TrapPingPongpit", {}},
        {"TrapSwingBlade", {}},
        {"TrapChopBlade", {{"position", 0, 1}}},
        {"TrapHammer", {{"type", 0, 2}}},
    };
    return table;
}

// With `withUnit` false, a "unit" in the file is an error and o.unit keeps its default. The value
// starts at 1, so a parsed option never holds zero.
GateOptionDesign ParseOption(const json& j, bool withUnit, const Ctx& ctx) {
    RequireObject(j, ctx);
    static const std::map<std::string, KindOfChoice> choices = {{"plus", KindOfChoice::plus},
                                                                {"minus", KindOfChoice::minus},
                                                                {"multi", KindOfChoice::multi},
                                                                {"divine", KindOfChoice::divine}};
    static const std::map<std::string, KindOfClass> units = {{"Meelee", KindOfClass::Meelee},
                                                             {"Ranged", KindOfClass::Ranged}};
    GateOptionDesign o;
    o.choice = OneOf(j, "choice", choices, ctx);
    o.value = Int(j, "value", 1, 100, ctx);
    if (withUnit) {
        o.unit = OneOf(j, "unit", units, ctx);
        OnlyKeys(j, {"choice", "value", "unit"}, ctx);
    } else {
        OnlyKeys(j, {"choice", "value"}, ctx);
    }
    return o;
}

// Each case reads the fields of its own obstacle and then lists the same names for OnlyKeys; a new
// field has to be added in both places. Fields of other obstacles keep their defaults from
// RoadDesign.
RoadDesign ParseRoad(const json& j, const Ctx& ctx) {
    using O = RoadDesign::Obstacle;
    RequireObject(j, ctx);
    static const std::map<std::string, O> kinds = {{"none", O::None},
                                                   {"gate", O::Gate},
                                                   {"friendly", O::Friendly},
                                                   {"enemyMelee", O::EnemyMelee},
                                                   {"enemyRanged", O::EnemyRanged},
                                                   {"turret", O::Turret},
                                                   {"trap", O::Trap}};
    RoadDesign r;
    r.obstacle = OneOf(j, "obstacle", kinds, ctx);
    switch (r.obstacle) {
        case O::None:
            OnlyKeys(j, {"obstacle"}, ctx);
            break;
        case O::Gate:
            r.isRandomUnit = Bool(j, "isRandomUnit", ctx);
            // The test for presence comes first because Bool fails on a missing entry; when the
            // entry is absent the result is false.
            r.isOneOptionOnly = j.contains("isOneOptionOnly") && Bool(j, "isOneOptionOnly", ctx);
            r.option1 = ParseOption(Field(j, "option1", ctx), !r.isRandomUnit, ctx.Key("option1"));
            // With a single option, a leftover "option2" is refused, and r.option2 keeps its
            // defaults.
            if (r.isOneOptionOnly) {
                OnlyKeys(j, {"obstacle", "isRandomUnit", "isOneOptionOnly", "option1"}, ctx);
            } else {
                r.option2 = ParseOption(Field(j, "option2", ctx), !r.isRandomUnit, ctx.Key("option2"));
                OnlyKeys(j, {"obstacle", "isRandomUnit", "isOneOptionOnly", "option1", "option2"}, ctx);
            }
            break;
        case O::Friendly:
            r.kindOfFriendly = Int(j, "kindOfFriendly", 0, 6, ctx);
            // Kinds 2 to 6 take no number or lane: numberFriendly stays 0 and position stays 1.
            if (r.kindOfFriendly <= 1) {
                static const std::map<std::string, int> lanes = {{"left", 0}, {"middle", 1}, {"right", 2}};
                r.numberFriendly = Int(j, "numberFriendly", 1, 20, ctx);
                r.position = OneOf(j, "position", lanes, ctx);
                OnlyKeys(j, {"obstacle", "kindOfFriendly", "numberFriendly", "position"}, ctx);
            } else {
                OnlyKeys(j, {"obstacle", "kindOfFriendly"}, ctx);
            }
            break;
        case O::EnemyMelee:
        case O::EnemyRanged:
            // Enemy groups and the turret share `count`, each filled from a differently named
            // entry.
            r.count = Int(j, "numberEnemy", 1, 50, ctx);
            OnlyKeys(j, {"obstacle", "numberEnemy"}, ctx);
            break;
        case O::Turret:
            r.count = Int(j, "playerNumberKill", 1, 50, ctx);
            OnlyKeys(j, {"obstacle", "playerNumberKill"}, ctx);
            break;
        case O::Trap: {
            r.trap = String(j, "trap", ctx);
            auto it = TrapSettings().find(r.trap);
            if (it == TrapSettings().end()) ctx.Key("trap").Fail("unknown trap \"" + r.trap + "\"");
            // The allowed names grow with the table's settings. For TrapWall they end up as
            // "obstacle", "trap", "length" and "kind".
            std::set<std::string> allowed = {"obstacle", "trap"};
            for (const SettingRange& s : it->second) {
                r.settings[s.name] = Int(j, s.name, s.lo, s.hi, ctx);
                allowed.insert(s.name);
            }
            OnlyKeys(j, allowed, ctx);
            break;
        }
    }
    return r;
}

// Changes the library's exceptions into Bad, the one type that Guard catches.
json ParseJson(std::string_view text) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {  // a number beyond double range is out_of_range, not parse_error
        throw Bad(std::string("not valid JSON: ") + e.what());
    }
}

// Other exceptions, such as running out of memory, pass through. On success `error` is left as it
// was.
template <class T, class F>
std::optional<T> Guard(const std::string& file, std::string& error, F&& parse) {
    try {
        return parse();
    } catch (const Bad& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
}

// `file` is the path below dataDir, and that short form is what appears in messages.
template <class T, class F>
std::optional<T> LoadAndLog(const std::filesystem::path& dataDir, const std::string& file, std::string& error,
                            F&& parse) {
    std::string text, why;
    std::optional<T> out;
    if (platform::ReadWholeFile(dataDir / file, text, why) == platform::ReadResult::Ok)
        out = parse(text, file, error);
    else
        error = file + ": cannot be read" + (why.empty() ? "" : " (" + why + ")");
    // Read errors and parse errors meet here, so either is logged once.
    if (!out) platform::Debug::LogError(error);
    return out;
}

}  // namespace

// Two digits are a minimum width: 3 gives "level_03" and 12 gives "level_12". The longest int
// still fits, at 29 characters and the closing zero.
std::string LevelFileName(int level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "levels/level_%02d.json", level);
    return buf;
}

// Touches no file and logs nothing, so it can be used on text from anywhere.
std::optional<LevelDesign> ParseLevel(std::string_view text, const std::string& file, std::string& error) {
    return Guard<LevelDesign>(file, error, [&] {
        json j = ParseJson(text);
        Ctx root;
        RequireObject(j, root);
        LevelDesign level;
        level.level = Int(j, "level", 1, kFirstLevelCount, root);
        const json& roads = Field(j, "roads", root);
        if (!roads.is_array()) root.Key("roads").Fail("must be a list");
        // The count is checked before the roads are parsed, so a list of the wrong length is
        // reported ahead of faults inside its roads.
        if (roads.size() != kRoadsPerLevel)
            root.Key("roads").Fail("must hold " + std::to_string(kRoadsPerLevel) + " roads, not " +
                                   std::to_string(roads.size()));
        for (size_t i = 0; i < roads.size(); ++i)
            level.roads.push_back(ParseRoad(roads[i], root.Key("roads").Index(i)));
        OnlyKeys(j, {"level", "roads"}, root);
        return level;
    });
}

std::optional<LevelDesign> LoadLevelFile(const std::filesystem::path& dataDir, int level,
                                         std::string& error) {
    std::string file = LevelFileName(level);
    auto out = LoadAndLog<LevelDesign>(dataDir, file, error, ParseLevel);
    // The number inside must agree with the file name, which catches a copied file: level_03.json
    // holding level 4 fails with "says 4, expected 3". LoadAndLog has already returned a success
    // by then, so this error needs its own log call.
    if (out && out->level != level) {
        error = file + ": level: says " + std::to_string(out->level) + ", expected " + std::to_string(level);
        platform::Debug::LogError(error);
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<LevelDesign>> LoadFirstLevels(const std::filesystem::path& dataDir,
                                                        std::string& error) {
    std::vector<LevelDesign> out;
    for (int n = 1; n <= kFirstLevelCount; ++n) {
        auto level = LoadLevelFile(dataDir, n, error);
        // Levels read so far are dropped; callers get all nine or none.
        if (!level) return std::nullopt;
        out.push_back(std::move(*level));
    }
    return out;
}

}  // namespace content
