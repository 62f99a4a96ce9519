#pragma once
// What the bot does on the merge grid, decided from the grid's tokens alone ("pm3", "pr1", "null"
// per cell, rows first): which two equal units to merge next and which kind of unit to buy.
#include <optional>
#include <string>
#include <vector>

namespace app {

using TokenGrid = std::vector<std::vector<std::string>>;

struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};

struct UnitToken {
    char kind = 'm';  // 'm' melee, 'r' ranged
    int level = 0;
};

// "pm3" → melee level 3; nothing for "null", "pd0", enemy ids or a bad level.
std::optional<UnitToken> ParsePlayerToken(const std::string& token);

struct MergeMove {
    Cell from;  // the unit that is carried
    Cell to;    // the equal unit it is dropped on
};

// Two cells holding the same unit below the top level; the lowest level first, so merges cascade.
// Within a level the first pair in row-major order; the later cell is carried onto the earlier.
std::optional<MergeMove> NextMerge(const TokenGrid& grid);

enum class UnitKind { Melee, Ranged };

// What to buy with `balance`: nothing when the grid is full or neither price is covered; else the
// kind whose new level-1 unit would pair with a lone level-1 unit, else the cheaper kind (melee on
// a tie).
std::optional<UnitKind> ChooseBuy(const TokenGrid& grid, long long balance, long long meleePrice,
                                  long long rangedPrice);

// Cells holding "null" (or nothing); any other token, "pd0" included, stands on its cell.
int EmptyCells(const TokenGrid& grid);

}  // namespace app
