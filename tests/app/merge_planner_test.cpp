/*
 * Checks the choices made on the unit grid between fights: which two units to merge and which kind
 * to buy. Grid lays out a small board of text tokens, and the tests ask NextMerge, ChooseBuy and
 * EmptyCells about it without running a game.
 */
#include <gtest/gtest.h>

#include "app/MergePlanner.h"

using namespace app;

namespace {

// Five rows of four cells, all empty, with the given cells filled.
TokenGrid Grid(std::initializer_list<std::pair<Cell, const char*>> units) {
    // The text "null" marks an empty cell, and the row index comes before the column.
    TokenGrid g(5, std::vector<std::string>(4, "null"));
    for (const auto& [cell, id] : units) g[cell.row][cell.column] = id;
    return g;
}

}  // namespace

TEST(BotMergePlanTest, ParsesPlayerUnitTokensOnly) {
    EXPECT_EQ(ParsePlayerToken("pm3")->level, 3);
    EXPECT_EQ(ParsePlayerToken("pr10")->kind, 'r');
    for (const char* t : {"null", "pd0", "em2", "pm", "pm0", "pm11", "pmx", "px3", ""})
        EXPECT_FALSE(ParsePlayerToken(t)) << t;
}

TEST(BotMergePlanTest, MergesTheLowestEqualPairCarryingTheLaterOntoTheEarlier) {
    // Both kinds have a pair here. The level 1 pair wins over the level 3 pair, although a pm3
    // stands in the first row.
    auto move = NextMerge(Grid({{{0, 3}, "pm3"}, {{1, 0}, "pr1"}, {{2, 0}, "pm3"}, {{4, 3}, "pr1"}}));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->from, (Cell{4, 3}));
    EXPECT_EQ(move->to, (Cell{1, 0}));
}

TEST(BotMergePlanTest, NothingToMergeWithoutAnEqualPairBelowTheTopLevel) {
    EXPECT_FALSE(NextMerge(Grid({})));
    EXPECT_FALSE(NextMerge(Grid({{{0, 0}, "pm1"}, {{0, 1}, "pr1"}, {{0, 2}, "pm2"}})));
    // Level 10 is the top, so two equal units there stay apart.
    EXPECT_FALSE(NextMerge(Grid({{{0, 0}, "pm10"}, {{3, 3}, "pm10"}})));
    EXPECT_FALSE(NextMerge(Grid({{{0, 0}, "pd0"}, {{3, 3}, "pd0"}})));
}

TEST(BotMergePlanTest, BuysThePartnerOfALoneLevelOneUnitFirst) {
    const TokenGrid loneRanged = Grid({{{4, 3}, "pr1"}, {{3, 3}, "pm1"}, {{2, 3}, "pm1"}});
    EXPECT_EQ(ChooseBuy(loneRanged, 1000, 200, 805), UnitKind::Ranged);
    // Not affordable: fall back to what is.
    EXPECT_EQ(ChooseBuy(loneRanged, 500, 200, 805), UnitKind::Melee);
}

TEST(BotMergePlanTest, BuysTheCheaperKindOrNothing) {
    const TokenGrid empty = Grid({});
    EXPECT_EQ(ChooseBuy(empty, 1000, 805, 200), UnitKind::Ranged);
    // At equal prices melee is chosen.
    EXPECT_EQ(ChooseBuy(empty, 1000, 200, 200), UnitKind::Melee);
    EXPECT_FALSE(ChooseBuy(empty, 199, 200, 200));
    TokenGrid full(5, std::vector<std::string>(4, "pm2"));
    EXPECT_FALSE(ChooseBuy(full, 100000, 200, 200));
}

TEST(BotMergePlanTest, OnlyNullCellsAreEmpty) {
    EXPECT_EQ(EmptyCells(Grid({})), 20);
    // 20 - 3 = 17: even a token the parser does not know occupies its cell.
    EXPECT_EQ(EmptyCells(Grid({{{0, 0}, "pd0"}, {{1, 1}, "pm1"}, {{2, 2}, "?"}})), 17);
}
