#include <gtest/gtest.h>

#include "merge/FriendlyGridString.h"

namespace {

FriendlyTokenGrid EmptyGrid() {
    return FriendlyTokenGrid(5, std::vector<std::string>(4, "null"));
}

TEST(FriendlyGridStringTest, WritesOneLinePerRowWithATrailingBlankPerToken) {
    FriendlyTokenGrid grid = EmptyGrid();
    grid[0][1] = "pm3";
    grid[4][3] = "pr1";
    std::string text = WriteFriendlyGridString(grid);
    EXPECT_EQ(text,
              "null pm3 null null \n"
              "null null null null \n"
              "null null null null \n"
              "null null null null \n"
              "null null null pr1 \n");
    EXPECT_EQ(text.size(), 103u);
}

TEST(FriendlyGridStringTest, SplitIgnoresLineBreaksAndRepeatedSeparators) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(SplitFriendlyGridString("null pm3 \nnull\n\n  pr1 "), (Pieces{"null", "pm3", "null", "pr1"}));
    EXPECT_EQ(SplitFriendlyGridString(""), Pieces{});
    EXPECT_EQ(SplitFriendlyGridString(" \n \n"), Pieces{});
}

TEST(FriendlyGridStringTest, WrittenStringReadsBackCellForCell) {
    FriendlyTokenGrid grid = EmptyGrid();
    grid[2][0] = "pr2";
    grid[3][3] = "pm10";
    FriendlyTokenGrid read = EmptyGrid();
    EXPECT_EQ(DealFriendlyGridPieces(SplitFriendlyGridString(WriteFriendlyGridString(grid)), read), 20u);
    EXPECT_EQ(read, grid);
}

TEST(FriendlyGridStringTest, ShortStringFillsTheRestWithEmptyCells) {
    FriendlyTokenGrid grid = EmptyGrid();
    grid[4][3] = "pm9";  // stale cell must not survive
    EXPECT_EQ(DealFriendlyGridPieces({"pm1", "pr2", "pm3"}, grid), 3u);
    EXPECT_EQ(grid[0][0], "pm1");
    EXPECT_EQ(grid[0][2], "pm3");
    EXPECT_EQ(grid[0][3], "null");
    EXPECT_EQ(grid[4][3], "null");
}

TEST(FriendlyGridStringTest, TokensRebuildByTheirSecondLetterAndLevel) {
    using Kind = FriendlyGridToken::Kind;
    struct Case {
        const char* token;
        Kind kind;
        int level;
    };
    const Case cases[] = {
        {"pm3", Kind::Melee, 3},
        {"pr1", Kind::Ranged, 1},
        {"pm10", Kind::Melee, 10},
        {"null", Kind::Empty, 0},
        {"pd0", Kind::Empty, 0},
        {"xyz", Kind::Empty, 0},
        {"pmx", Kind::Malformed, 0},
        {"pm", Kind::Malformed, 0},
        {"p", Kind::Malformed, 0},
        {"pm3a", Kind::Malformed, 0},
        {"pm99999999999", Kind::Malformed, 0},
        {"pr+2", Kind::Ranged, 2},
    };
    for (const Case& c : cases) {
        FriendlyGridToken t = ReadFriendlyGridToken(c.token);
        EXPECT_EQ(t.kind, c.kind) << c.token;
        if (c.kind == Kind::Melee || c.kind == Kind::Ranged) {
            EXPECT_EQ(t.level, c.level) << c.token;
        }
    }
}

}  // namespace
