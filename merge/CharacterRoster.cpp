/*
 * Turns JSON text into a checked roster, and then into reinforcement lists whose ids are looked up
 * in that roster. Load reads the file and hands the text to Parse, which gathers faults in a
 * Problems object instead of stopping at the first bad entry. One problem is enough to refuse the
 * whole result, so a returned roster or pair of lists is complete. The roster has to be loaded
 * first, since the lists take their definitions from it.
 */
#include "merge/CharacterRoster.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "merge/CharacterId.h"
#include "platform/prefs/AtomicFile.h"

namespace Quarrytide::Character {

namespace {

using nlohmann::json;

// Collects the problems of one file, each prefixed with the file's name.
class Problems {
  public:
    explicit Problems(std::string_view file) : file_(file) {}
    // Puts the line break before every problem but the first, so the text never ends in an empty
    // line. Adding anything also makes Any() true, which is what turns a parse into a refusal.
    void Add(const std::string& what) {
        if (!text_.empty()) text_ += '\n';
        text_ += file_ + ": " + what;
    }
    bool Any() const { return !text_.empty(); }
    const std::string& Text() const { return text_; }

  private:
    std::string file_;
    std::string text_;
};

std::optional<json> ParseJson(std::string_view text, Problems& problems) {
    try {
        // The library throws on malformed text; catching it here turns that into a reported
        // problem and an empty result.
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        problems.Add(std::string("not valid JSON (") + e.what() + ")");
        return std::nullopt;
    }
}

// Gives the index, counted from 0, and the ID when it is readable, such as: entry 3 ("pm4"). It
// accepts entries of any JSON type, because it also names the broken ones.
std::string EntryName(size_t index, const json& entry) {
    std::string name = "entry " + std::to_string(index);
    if (entry.is_object()) {
        auto id = entry.find("ID");
        if (id != entry.end() && id->is_string()) name += " (\"" + id->get<std::string>() + "\")";
    }
    return name;
}

std::optional<MyType> TypeFromName(const std::string& s) {
    if (s == "Enemy") return MyType::Enemy;
    if (s == "Player") return MyType::Player;
    return std::nullopt;
}

std::optional<MyClass> ClassFromName(const std::string& s) {
    if (s == "Default") return MyClass::Default;
    if (s == "Melee") return MyClass::Melee;
    if (s == "Range") return MyClass::Range;
    return std::nullopt;
}

// Reads one definition; on failure adds one line naming the entry and returns nothing.
std::shared_ptr<SO_Character> ReadDefinition(size_t index, const json& entry, Problems& problems) {
    const std::string where = EntryName(index, entry);
    if (!entry.is_object()) {
        problems.Add(where + ": not an object");
        return nullptr;
    }
    // Faults pile up here so that one pass over the entry reports them all in a single line.
    std::vector<std::string> faults;
    // Records a missing field itself, so callers only skip on null. The pointer refers into the
    // entry and is not a copy.
    auto field = [&](const char* key) -> const json* {
        auto it = entry.find(key);
        if (it == entry.end()) {
            faults.push_back(std::string("missing field \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    };
    // Leaves the output untouched on a fault. An empty typeName or className further down
    // therefore means that the fault is already recorded.
    auto text = [&](const char* key, std::string& out) {
        if (const json* v = field(key)) {
            if (v->is_string() && !v->get<std::string>().empty())
                out = v->get<std::string>();
            else
                faults.push_back(std::string("field \"") + key + "\" must be a non-empty string");
        }
    };
    // Health and attack: a fight needs both above 0, and within float range (1e39 would read as
    // infinity), or it can never end.
    auto positive = [&](const char* key, float& out) {
        if (const json* v = field(key)) {
            // Asking a non-number for a double would throw. The 0 used instead is never stored,
            // because the type is tested first below.
            const double d = v->is_number() ? v->get<double>() : 0.0;
            if (!v->is_number())
                faults.push_back(std::string("field \"") + key + "\" must be a number");
            else if (!(d > 0) || d > std::numeric_limits<float>::max())
                faults.push_back(std::string("field \"") + key + "\" is " + v->dump() +
                                 ", must be above 0 and below 3.4e38");
            else
                out = static_cast<float>(d);
        }
    };

    auto def = std::make_shared<SO_Character>();
    text("ID", def->ID);
    text("Name", def->Name);
    positive("Health", def->Health);
    positive("Attack", def->Attack);
    std::string typeName, className;
    text("MyType", typeName);
    text("MyClass", className);
    // Skipped when empty, so a missing or non-string MyType is not reported a second time as an
    // unknown name.
    if (!typeName.empty()) {
        if (auto t = TypeFromName(typeName))
            def->MyType = *t;
        else
            faults.push_back("field \"MyType\" must be \"Enemy\" or \"Player\", not \"" + typeName + "\"");
    }
    if (!className.empty()) {
        if (auto c = ClassFromName(className))
            def->MyClass = *c;
        else
            faults.push_back("field \"MyClass\" must be \"Default\", \"Melee\" or \"Range\", not \"" +
                             className + "\"");
    }
    if (const json* v = field("Level")) {
        // The library keeps 3.0 as a floating number, so it is refused. The range is tested in 64
        // bits before narrowing; otherwise 4294967299 could end up as level 3.
        if (v->is_number_integer() && v->get<long long>() >= INT32_MIN && v->get<long long>() <= INT32_MAX)
            def->Level = v->get<int>();
        else
            faults.push_back("field \"Level\" must be a whole number");
    }
    // The one optional field: it is looked up directly, because field() would record its absence
    // as a fault.
    if (auto sprite = entry.find("Sprt_So"); sprite != entry.end()) {
        if (sprite->is_string())
            def->Sprt_So = sprite->get<std::string>();
        else
            faults.push_back("field \"Sprt_So\" must be a string");
    }
    // Compared only when every field was readable; otherwise default values would produce a
    // misleading second fault. Player, Melee and 3 give "pm3", so an entry with those values and
    // the ID "pm4" is refused.
    if (faults.empty()) {
        std::string expected = MakeCharacterId(def->MyType, def->MyClass, def->Level);
        if (expected.empty())
            faults.push_back("MyType " + typeName + ", MyClass " + className + " and Level " +
                             std::to_string(def->Level) + " are not a roster character");
        else if (expected != def->ID)
            faults.push_back("ID \"" + def->ID + "\" does not match its side, class and level (expected \"" +
                             expected + "\")");
    }
    if (!faults.empty()) {
        std::string line = where + ": ";
        for (size_t i = 0; i < faults.size(); ++i) line += (i ? "; " : "") + faults[i];
        problems.Add(line);
        return nullptr;
    }
    return def;
}

}  // namespace

// Any result but Ok counts as a failure. The error carries just the last part of the path, and the
// reason in brackets only if one was given.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::string why;
    if (platform::ReadWholeFile(file, text, why) == platform::ReadResult::Ok) return true;
    error = file.filename().string() + ": cannot be read" + (why.empty() ? "" : " (" + why + ")");
    return false;
}

std::optional<CharacterRoster> CharacterRoster::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.filename().string(), error);
}

std::optional<CharacterRoster> CharacterRoster::Parse(std::string_view jsonText, std::string_view fileName,
                                                      std::string& error) {
    Problems problems(fileName);
    std::optional<json> doc = ParseJson(jsonText, problems);
    if (!doc) {
        error = problems.Text();
        return std::nullopt;
    }
    auto list = doc->is_object() ? doc->find("characters") : doc->end();
    // The order matters: the iterator may be dereferenced for is_array only once it is known not
    // to be the end.
    if (!doc->is_object() || list == doc->end() || !list->is_array()) {
        problems.Add("expected an object with an array \"characters\"");
        error = problems.Text();
        return std::nullopt;
    }

    CharacterRoster roster;
    // Holds the IDs of accepted entries only. A "pm3" with Health 0 is thus reported twice: once
    // for its health and once as missing.
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        auto def = ReadDefinition(i, (*list)[i], problems);
        if (!def) continue;
        // The first entry with an ID is kept and later ones are reported. The insert copies the
        // ID, so moving def afterwards does not disturb the set.
        if (!seen.insert(def->ID).second) {
            problems.Add(EntryName(i, (*list)[i]) + ": duplicate ID \"" + def->ID + "\"");
            continue;
        }
        roster.definitions_.push_back(std::move(def));
    }
    // ReadDefinition lets through roster ids only and duplicates are refused above, so with none
    // missing the roster holds exactly the 41 ids.
    for (const std::string& id : AllRosterIds())
        if (!seen.contains(id)) problems.Add("entry \"" + id + "\" is missing");

    if (problems.Any()) {
        error = problems.Text();
        return std::nullopt;
    }
    return roster;
}

SO_CharacterPtr CharacterRoster::Find(std::string_view id) const {
    // A linear scan with an exact, case-sensitive match: "PM3" finds nothing.
    for (const auto& def : definitions_)
        if (def->ID == id) return def;
    return nullptr;
}

std::optional<ReinforcementLists> ReinforcementLists::Load(const std::filesystem::path& file,
                                                           const CharacterRoster& roster,
                                                           std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.filename().string(), roster, error);
}

std::optional<ReinforcementLists> ReinforcementLists::Parse(std::string_view jsonText,
                                                            std::string_view fileName,
                                                            const CharacterRoster& roster,
                                                            std::string& error) {
    Problems problems(fileName);
    std::optional<json> doc = ParseJson(jsonText, problems);
    if (doc && !doc->is_object())
        problems.Add("expected an object with \"Lst_SO_Melee\" and \"Lst_SO_Range\"");
    // Also covers text that failed to parse, since ParseJson has recorded that problem. Past this
    // point doc holds an object.
    if (problems.Any()) {
        error = problems.Text();
        return std::nullopt;
    }

    ReinforcementLists lists;
    // Reads one list and records its faults without ending the parse, so problems in both lists
    // reach the same error text.
    auto readList = [&](const char* key, MyClass cls, std::vector<SO_CharacterPtr>& out) {
        auto it = doc->find(key);
        if (it == doc->end() || !it->is_array()) {
            problems.Add(std::string("\"") + key + "\" must be an array of character ids");
            return;
        }
        // File order is kept because position carries meaning: index 0 serves reinforcement level
        // 1. Leaving out a bad entry would shift those after it, but its problem refuses both
        // lists anyway.
        for (size_t i = 0; i < it->size(); ++i) {
            const json& v = (*it)[i];
            std::string where = std::string(key) + " entry " + std::to_string(i);
            if (!v.is_string()) {
                problems.Add(where + ": must be a character id");
                continue;
            }
            SO_CharacterPtr def = roster.Find(v.get<std::string>());
            if (!def) {
                problems.Add(where + ": \"" + v.get<std::string>() + "\" is not in the roster");
            } else if (def->MyType != MyType::Player || def->MyClass != cls) {
                // "em1" fails on its side, and "pd0" fails in both lists because its class is
                // Default.
                problems.Add(where + ": \"" + def->ID + "\" is not a player unit of this class");
            } else {
                out.push_back(std::move(def));
            }
        }
        // Counts the entries in the file, not those accepted, so nine entries with one unknown id
        // give one problem, not two. Repeated ids are allowed and each counts.
        if (it->size() < kMinimumEntries)
            problems.Add(std::string("\"") + key + "\" holds " + std::to_string(it->size()) +
                         " entries, at least " + std::to_string(kMinimumEntries) + " are needed");
    };
    readList("Lst_SO_Melee", MyClass::Melee, lists.Lst_SO_Melee);
    readList("Lst_SO_Range", MyClass::Range, lists.Lst_SO_Range);
    if (problems.Any()) {
        error = problems.Text();
        return std::nullopt;
    }
    return lists;
}

}  // namespace Quarrytide::Character
