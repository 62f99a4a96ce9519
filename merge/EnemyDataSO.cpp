/*
 * Turns formation JSON into read-only grids of enemy templates. Load reads the file and hands its
 * text to Parse, which checks formations, rows and cells in turn and resolves each enemy id
 * through the caller's lookup. Problems are gathered instead of stopping at the first, so one run
 * can report many, and a single problem rejects the whole list.
 */
#include "merge/EnemyDataSO.h"

#include <nlohmann/json.hpp>

#include "merge/CharacterId.h"
#include "merge/CharacterRoster.h"

namespace {

using nlohmann::json;
using Quarrytide::Character::ParseCharacterId;

// The index counts from 0: the first entry, named "level 1", reads as formation 0 ("level 1"). An
// entry without a text name gets the index alone, so malformed entries can be named too.
std::string FormationName(size_t index, const json& formation) {
    std::string name = "formation " + std::to_string(index);
    if (formation.is_object()) {
        auto it = formation.find("name");
        if (it != formation.end() && it->is_string()) name += " (\"" + it->get<std::string>() + "\")";
    }
    return name;
}

}  // namespace

std::optional<EnemyDataSO::List> EnemyDataSO::Load(const std::filesystem::path& file,
                                                   const TemplateLookup& lookup, std::string& error) {
    std::string text;
    if (!Quarrytide::Character::ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.filename().string(), lookup, error);
}

// Writes error only on failure; after a success it still holds whatever the caller had in it.
std::optional<EnemyDataSO::List> EnemyDataSO::Parse(std::string_view jsonText, std::string_view fileName,
                                                    const TemplateLookup& lookup, std::string& error) {
    std::vector<std::string> problems;
    // Joins the problems one per line, each with the file name in front.
    auto fail = [&]() -> std::optional<List> {
        error.clear();
        for (const std::string& p : problems)
            error += (error.empty() ? "" : "\n") + std::string(fileName) + ": " + p;
        return std::nullopt;
    };

    json doc;
    try {
        doc = json::parse(jsonText.begin(), jsonText.end());
    } catch (const json::exception& e) {
        problems.push_back(std::string("not valid JSON (") + e.what() + ")");
        return fail();
    }
    auto list = doc.is_object() ? doc.find("formations") : doc.end();
    // The order matters: list may be dereferenced only once it is known not to be the end
    // iterator.
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        problems.push_back("expected an object with an array \"formations\"");
        return fail();
    }

    List formations;
    for (size_t f = 0; f < list->size(); ++f) {
        const json& entry = (*list)[f];
        const std::string where = FormationName(f, entry);
        auto rows = entry.is_object() ? entry.find("enemyPos") : entry.end();
        if (!entry.is_object() || rows == entry.end() || !rows->is_array() || rows->size() != kRows) {
            problems.push_back(where + ": \"enemyPos\" must be an array of " + std::to_string(kRows) +
                               " rows");
            // Moves on to the next formation so that its faults are reported as well.
            continue;
        }
        auto data = std::make_shared<EnemyDataSO>();
        bool ok = true;
        for (int r = 0; r < kRows; ++r) {
            const json& row = (*rows)[static_cast<size_t>(r)];
            if (!row.is_array() || row.size() != kColumns) {
                problems.push_back(where + ": row " + std::to_string(r) + " must hold " +
                                   std::to_string(kColumns) + " cells");
                ok = false;
                continue;
            }
            // The row starts as four invalid templates, so a cell skipped below is already empty.
            // A malformed row adds nothing here, leaving the grid short, but ok is then false and
            // the grid is dropped.
            auto& cells = data->enemyPos.emplace_back(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                const json& cell = row[static_cast<size_t>(c)];
                const std::string at = where + ", cell [" + std::to_string(r) + "," + std::to_string(c) + "]";
                if (cell.is_null()) continue;
                if (!cell.is_string()) {
                    problems.push_back(at + ": must be an enemy id or null");
                    ok = false;
                    continue;
                }
                std::string id = cell.get<std::string>();
                if (id.empty() || id == "null") continue;
                auto kind = ParseCharacterId(id);
                // An id that parses but belongs to another type, such as a player unit, is refused
                // as well.
                if (!kind || kind->type != Quarrytide::Character::MyType::Enemy) {
                    problems.push_back(at + ": \"" + id + "\" is not an enemy id");
                    ok = false;
                    continue;
                }
                // Calling an empty std::function would throw, so a missing lookup is treated as
                // finding no template.
                platform::Template t = lookup ? lookup(id) : platform::Template{};
                if (!t.Valid()) {
                    problems.push_back(at + ": no unit template for \"" + id + "\"");
                    ok = false;
                    continue;
                }
                cells[static_cast<size_t>(c)] = std::move(t);
            }
        }
        bool anyEnemy = false;
        for (const auto& cells : data->enemyPos)
            for (const platform::Template& t : cells) anyEnemy = anyEnemy || t.Valid();
        // Checked only when ok, so a formation whose enemies were all refused reports those faults
        // and not a misleading lack of enemies.
        if (ok && !anyEnemy) {
            // The battle would wait for ever for an enemy to fight.
            problems.push_back(where + ": holds no enemy");
            ok = false;
        }
        // Leaving out a bad formation can't shift later ones to the wrong level, because its
        // problem makes the whole list fail below.
        if (ok) formations.push_back(std::move(data));
    }
    // Covers an empty "formations" array, which would otherwise pass as a valid list with no
    // levels.
    if (formations.empty() && problems.empty()) problems.push_back("holds no formation");
    if (!problems.empty()) return fail();
    return formations;
}
