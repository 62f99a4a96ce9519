#pragma once
// One level's enemy formation: which enemy unit stands on each cell of the 5 x 4 enemy grid.
//
// Formation file (JSON):
//   {"formations": [
//      {"name": "level 1",                      // optional, used in error messages
//       "enemyPos": [["em1", null, null, "er1"],  // row 0, columns 0 to 3
//                    ...                          // rows 1 to 4
//                   ]},
//      ...]}
// A cell holds an enemy character id ("em1" ... "em10", "er1" ... "er10") or null (also "null" or
// "") for an empty cell. The level loader takes formation n - 1 for level n.
//
// Loading never throws: a failure returns nothing and an error naming the file, the formation and
// the cell.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Template.h"

class EnemyDataSO {
  public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 4;

    // [row][column]; an invalid (empty) template is an empty cell.
    std::vector<std::vector<platform::Template>> enemyPos;

    // The unit template for an enemy id; an invalid template when there is none.
    using TemplateLookup = std::function<platform::Template(std::string_view id)>;
    using List = std::vector<std::shared_ptr<const EnemyDataSO>>;

    static std::optional<List> Load(const std::filesystem::path& file, const TemplateLookup& lookup,
                                    std::string& error);
    static std::optional<List> Parse(std::string_view jsonText, std::string_view fileName,
                                     const TemplateLookup& lookup, std::string& error);
};
