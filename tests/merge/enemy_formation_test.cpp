#include <gtest/gtest.h>

#include <string>

#include "merge/EnemyDataSO.h"
#include "merge_test_support.h"

namespace {

EnemyDataSO::TemplateLookup Lookup() {
    return [](std::string_view id) { return merge_test::Assets().Unit(id); };
}

TEST(EnemyDataSOTest, ShippedFormationsResolveEveryCell) {
    std::string error;
    auto formations = content::LoadEnemyFormations(merge_test::kDataDir, merge_test::Assets(), error);
    ASSERT_TRUE(formations) << error;
    ASSERT_FALSE(formations->empty());
    for (const auto& f : *formations) {
        ASSERT_EQ(f->enemyPos.size(), 5u);
        int units = 0;
        for (const auto& row : f->enemyPos) {
            ASSERT_EQ(row.size(), 4u);
            for (const auto& cell : row) units += cell.Valid();
        }
        EXPECT_GT(units, 0) << "a fight against nobody never ends";
    }
}

TEST(EnemyDataSOTest, ReadsCellsAndEmptyMarkers) {
    std::string error;
    auto formations = EnemyDataSO::Parse(
        R"({"formations": [{"enemyPos": [["em1", null, "null", ""], [null, null, null, null],
            [null, null, null, "er10"], [null, null, null, null], [null, null, null, null]]}]})",
        "f.json", Lookup(), error);
    ASSERT_TRUE(formations) << error;
    const auto& cells = formations->front()->enemyPos;
    EXPECT_EQ(cells[0][0].name(), "em1");
    EXPECT_FALSE(cells[0][1].Valid());
    EXPECT_FALSE(cells[0][2].Valid());
    EXPECT_FALSE(cells[0][3].Valid());
    EXPECT_EQ(cells[2][3].name(), "er10");
}

TEST(EnemyDataSOTest, ReportsTheFileTheFormationAndTheCell) {
    const std::string empty = "[null, null, null, null]";
    auto formation = [&](const std::string& row0, const std::string& name = "lvl") {
        return R"({"formations": [{"name": ")" + name + R"(", "enemyPos": [)" + row0 + "," + empty + "," +
               empty + "," + empty + "," + empty + "]}]}";
    };
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {formation(R"(["em11", null, null, null])"),
         "f.json: formation 0 (\"lvl\"), cell [0,0]: \"em11\" is not an enemy id"},
        {formation(R"([null, "pm1", null, null])"), "cell [0,1]: \"pm1\" is not an enemy id"},
        {formation(R"([null, null, 3, null])"), "cell [0,2]: must be an enemy id or null"},
        {formation(R"([null, null, null])"), "formation 0 (\"lvl\"): row 0 must hold 4 cells"},
        {R"({"formations": [{"name": "x", "enemyPos": []}]})",
         "formation 0 (\"x\"): \"enemyPos\" must be an array of 5 rows"},
        {R"({"formations": []})", "f.json: holds no formation"},
        // the battle would wait for ever
        {formation(empty, "quiet"), "f.json: formation 0 (\"quiet\"): holds no enemy"},
        {R"({"levels": []})", "f.json: expected an object with an array \"formations\""},
        {"{", "f.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(EnemyDataSO::Parse(c.text, "f.json", Lookup(), error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(EnemyDataSO::Parse(
        formation(R"(["em1", null, null, null])"), "f.json",
        [](std::string_view) { return platform::Template{}; }, error));
    EXPECT_NE(error.find("cell [0,0]: no unit template for \"em1\""), std::string::npos) << error;
}

}  // namespace
