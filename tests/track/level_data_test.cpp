/*
 * Checks that level and formation files are read correctly and that bad ones are refused with an
 * exact message. Most tests build a level as JSON text, with one road swapped for the case at
 * hand, and pass it to ParseLevel; the rest read the content folder named by QT_CONTENT_DIR. A
 * loader reports failure through an empty result plus an error string, so tests assert the result
 * before they look inside it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/track/LevelData.h"
#include "merge/EnemyDataSO.h"
#include "platform/engine/GameObject.h"

using namespace content;

namespace {

// A valid level whose road 5 (index 4) can be swapped for the case under test.
std::string LevelWithRoad(const std::string& road, const std::string& extra = "") {
    // The text in `extra` is placed right before "roads", so it must be a complete entry with its
    // own trailing comma, such as "levle": 2, in the error cases.
    std::string roads;
    for (int i = 0; i < kRoadsPerLevel; ++i) {
        if (i) roads += ",";
        roads += i == 4 ? road : R"({"obstacle":"none"})";
    }
    return R"({"level": 3,)" + extra + R"( "roads": [)" + roads + "]}";
}

TEST(LevelData, ShippedLevelsAndFormationsLoad) {
    std::string error;
    auto levels = LoadFirstLevels(QT_CONTENT_DIR, error);
    ASSERT_TRUE(levels) << error;
    // Stops here if the count is wrong. The set below then gathers obstacle kinds from all the
    // levels together, so no single level has to hold every kind.
    ASSERT_EQ(levels->size(), static_cast<size_t>(kFirstLevelCount));
    std::set<RoadDesign::Obstacle> seen;
    for (const auto& level : *levels) {
        EXPECT_EQ(level.roads.size(), static_cast<size_t>(kRoadsPerLevel));
        for (const auto& road : level.roads) seen.insert(road.obstacle);
    }
    // Together the levels show the player every kind of obstacle.
    EXPECT_EQ(seen.size(), 7u);
}

// Each kind of road fills its own part of RoadDesign. A trap's numbers go into `settings` under
// their JSON names. A gate with fixed units names a unit for each option, while a random gate with
// a single option may leave out both the units and option2.
TEST(LevelData, ParsesEachObstacleKind) {
    std::string error;
    auto gate = ParseLevel(LevelWithRoad(R"({"obstacle":"gate","isRandomUnit":false,
        "option1":{"choice":"divine","value":2,"unit":"Ranged"},
        "option2":{"choice":"multi","value":3,"unit":"Meelee"}})"),
                           "t.json", error);
    ASSERT_TRUE(gate) << error;
    const RoadDesign& g = gate->roads[4];
    EXPECT_EQ(g.obstacle, RoadDesign::Obstacle::Gate);
    EXPECT_FALSE(g.isRandomUnit);
    EXPECT_EQ(g.option1.choice, KindOfChoice::divine);
    EXPECT_EQ(g.option1.unit, KindOfClass::Ranged);
    EXPECT_EQ(g.option2.value, 3);

    auto trap = ParseLevel(LevelWithRoad(R"({"obstacle":"trap","trap":"TrapWall","length":6,"kind":1})"),
                           "t.json", error);
    ASSERT_TRUE(trap) << error;
    EXPECT_EQ(trap->roads[4].trap, "TrapWall");
    EXPECT_EQ(trap->roads[4].settings.at("length"), 6);
    EXPECT_EQ(trap->roads[4].settings.at("kind"), 1);

    auto one = ParseLevel(LevelWithRoad(R"({"obstacle":"gate","isRandomUnit":true,"isOneOptionOnly":true,
        "option1":{"choice":"plus","value":3}})"),
                          "t.json", error);
    ASSERT_TRUE(one) << error;
    EXPECT_TRUE(one->roads[4].isOneOptionOnly);
}

struct BadCase {
    std::string json;
    std::string message;  // the whole error must name the file and the entry
};

class LevelDataErrors : public ::testing::TestWithParam<BadCase> {};

// The message is compared as a whole, so any change of wording in the parser must be made here
// too. Indices count from 0: the swapped road, the fifth, is reported as roads[4].
TEST_P(LevelDataErrors, NameTheFileAndTheEntry) {
    std::string error;
    EXPECT_FALSE(ParseLevel(GetParam().json, "levels/level_03.json", error));
    EXPECT_EQ(error, GetParam().message);
}

// The accepted entries depend on the obstacle and even on the trap: "kind" is fine for TrapWall
// but unknown for TrapHammer. The two extreme levels are the largest unsigned and the smallest
// signed 64-bit numbers. Their road lists are empty, which is also an error, so these cases also
// fix that the level is judged before the roads.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataErrors,
    ::testing::Values(
        BadCase{R"({"level": 3})", "levels/level_03.json: roads: missing"},
        BadCase{LevelWithRoad(R"({"obstacle":"enemyMelee"})"),
                "levels/level_03.json: roads[4].numberEnemy: missing"},
        BadCase{LevelWithRoad(R"({"obstacle":"turret","playerNumberKill":"five"})"),
                "levels/level_03.json: roads[4].playerNumberKill: must be a whole number"},
        BadCase{LevelWithRoad(R"({"obstacle":"trap","trap":"TrapWall","length":9,"kind":0})"),
                "levels/level_03.json: roads[4].length: 9 is outside 1..8"},
        BadCase{LevelWithRoad(R"({"obstacle":"trap","trap":"TrapLaser"})"),
                "levels/level_03.json: roads[4].trap: unknown trap \"TrapLaser\""},
        BadCase{LevelWithRoad(R"({"obstacle":"trap","trap":"TrapHammer","type":1,"kind":0})"),
                "levels/level_03.json: roads[4].kind: unknown entry"},
        BadCase{
            LevelWithRoad(R"({"obstacle":"gate","isRandomUnit":false,"option1":{"choice":"plus","value":2},
                                  "option2":{"choice":"plus","value":3,"unit":"Meelee"}})"),
            "levels/level_03.json: roads[4].option1.unit: missing"},
        BadCase{
            LevelWithRoad(R"({"obstacle":"gate","isRandomUnit":true,"option1":{"choice":"times","value":2},
                                  "option2":{"choice":"plus","value":3}})"),
            "levels/level_03.json: roads[4].option1.choice: unknown value \"times\""},
        BadCase{LevelWithRoad(R"({"obstacle":"teleport"})"),
                "levels/level_03.json: roads[4].obstacle: unknown value \"teleport\""},
        BadCase{R"({"level": 3, "roads": [{"obstacle":"none"}]})",
                "levels/level_03.json: roads: must hold 8 roads, not 1"},
        BadCase{LevelWithRoad(R"({"obstacle":"none"})", R"("levle": 2,)"),
                "levels/level_03.json: levle: unknown entry"},
        // the largest unsigned number is reported as itself, not as -1
        BadCase{R"({"level": 18446744073709551615, "roads": []})",
                "levels/level_03.json: level: 18446744073709551615 is outside 1..9"},
        BadCase{R"({"level": -9223372036854775808, "roads": []})",
                "levels/level_03.json: level: -9223372036854775808 is outside 1..9"}));

TEST(LevelData, MalformedJsonIsAnErrorNotAThrow) {
    // 1e309 is beyond double range: the parser reports it as out of range, not as a parse error.
    for (const char* text :
         {R"({"level": 3, "roads": [)", R"({"level": 1e309, "roads": []})",
          R"({"level": 3, "roads": [{"obstacle": "enemyMelee", "numberEnemy": -1e400}]})"}) {
        std::string error;
        EXPECT_FALSE(ParseLevel(text, "levels/level_03.json", error));
        // rfind with position 0 is a "starts with" test. Only the beginning is fixed, because the
        // parser's own explanation may follow it.
        EXPECT_EQ(error.rfind("levels/level_03.json: not valid JSON", 0), 0u) << error;
    }
}

TEST(LevelData, MissingFileNamesIt) {
    std::string error;
    EXPECT_FALSE(LoadLevelFile(std::filesystem::path(QT_CONTENT_DIR) / "no-such-folder", 4, error));
    // The message gives the path below the content folder with the level number padded to two
    // digits, not the full path that was tried.
    EXPECT_EQ(error, "levels/level_04.json: cannot be read");
}

// Strength of a formation: the level-1 units it takes to merge its units (a level-L unit is two
// of level L - 1), so fewer units of a higher level are no weaker.
int Strength(const EnemyDataSO& f) {
    int sum = 0;
    // The level is read from the name after its first two characters, and a unit counts 1 <<
    // (level - 1). Level 3 gives 4, the same as two units of level 2 (2 + 2) or four of level 1.
    // Empty cells are skipped, and stoi throws if a name has no number there.
    for (auto& row : f.enemyPos)
        for (auto& cell : row)
            if (cell.Valid()) sum += 1 << (std::stoi(cell.name().substr(2)) - 1);
    return sum;
}

TEST(LevelData, FormationsCoverTheHandMadeLevelsAndRiseInStrength) {
    std::string error;
    // Any valid template will do: the test only reads which id stands where.
    auto lookup = [](std::string_view id) {
        // The template carries the id as its name, which is how Strength later gets the level back
        // from a cell.
        return platform::Template(std::string(id), [](platform::GameObject&) {});
    };
    auto list = EnemyDataSO::Load(std::filesystem::path(QT_CONTENT_DIR) / kFormationsFile, lookup, error);
    ASSERT_TRUE(list) << error;
    ASSERT_GT(list->size(), static_cast<size_t>(kFirstLevelCount));
    // Starts at 1 because each formation is compared with the one before it. The rise must be
    // strict, so two neighbours of equal strength fail.
    for (size_t i = 1; i < list->size(); ++i)
        EXPECT_GT(Strength(*(*list)[i]), Strength(*(*list)[i - 1])) << "formation " << i;
}

}  // namespace
