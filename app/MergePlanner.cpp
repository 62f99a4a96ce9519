/*
 * Plans the bot's next step on the merge grid from the cell tokens and prices, keeping no state
 * between calls. ParsePlayerToken decides for both planners what counts as a player's unit, so
 * other tokens neither merge nor pair up. A call yields a single step, and the caller must pass
 * the changed grid to get the next one.
 */
#include "app/MergePlanner.h"

#include <charconv>
#include <map>

namespace app {
namespace {

constexpr int kTopLevel = 10;

}  // namespace

std::optional<UnitToken> ParsePlayerToken(const std::string& token) {
    if (token.size() < 3 || token[0] != 'p' || (token[1] != 'm' && token[1] != 'r')) return std::nullopt;
    UnitToken u{token[1], 0};
    auto [end, ec] = std::from_chars(token.data() + 2, token.data() + token.size(), u.level);
    // Level 10 is still a valid unit although NextMerge skips it; "pm11", "pm0" and "pm3x" are all
    // refused.
    if (ec != std::errc() || end != token.data() + token.size() || u.level < 1 || u.level > kTopLevel)
        return std::nullopt;
    return u;
}

std::optional<MergeMove> NextMerge(const TokenGrid& grid) {
    std::optional<MergeMove> best;
    int bestLevel = kTopLevel;
    std::map<std::string, Cell> firstSeen;
    for (int r = 0; r < static_cast<int>(grid.size()); ++r) {
        for (int c = 0; c < static_cast<int>(grid[r].size()); ++c) {
            const std::string& token = grid[r][c];
            auto unit = ParsePlayerToken(token);
            if (!unit || unit->level >= kTopLevel) continue;
            auto [it, fresh] = firstSeen.try_emplace(token, Cell{r, c});
            if (fresh) continue;
            // Strictly lower, so the first pair found at a level stays. If a pm2 pair is met first
            // and a pr1 pair later, level 1 < 2 lets the pr1 pair replace it.
            if (unit->level < bestLevel) {
                bestLevel = unit->level;
                best = MergeMove{Cell{r, c}, it->second};
            }
        }
    }
    return best;
}

int EmptyCells(const TokenGrid& grid) {
    int empty = 0;
    for (const auto& row : grid)
        for (const auto& token : row)
            if (token.empty() || token == "null") ++empty;
    return empty;
}

std::optional<UnitKind> ChooseBuy(const TokenGrid& grid, long long balance, long long meleePrice,
                                  long long rangedPrice) {
    if (EmptyCells(grid) == 0) return std::nullopt;
    const bool melee = balance >= meleePrice, ranged = balance >= rangedPrice;
    if (!melee && !ranged) return std::nullopt;
    // Despite the names these count all level-1 units of a kind; an odd total means one lacks a
    // partner, as with 3 % 2 == 1.
    int loneMelee = 0, loneRanged = 0;
    for (const auto& row : grid)
        for (const auto& token : row)
            if (auto u = ParsePlayerToken(token); u && u->level == 1)
                (u->kind == 'm' ? loneMelee : loneRanged)++;
    if (melee && loneMelee % 2 == 1) return UnitKind::Melee;
    if (ranged && loneRanged % 2 == 1) return UnitKind::Ranged;
    if (melee && ranged) return meleePrice <= rangedPrice ? UnitKind::Melee : UnitKind::Ranged;
    return melee ? UnitKind::Melee : UnitKind::Ranged;
}

}  // namespace app
