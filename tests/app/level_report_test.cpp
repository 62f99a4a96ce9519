/*
 * Checks how records of played levels become a printed line, summed totals and JSON. Won builds a
 * victory whose coin fields agree with each other, and the tests pass such records to FormatLine,
 * totals, ToJson and WriteJson. No game is played, and only the last test touches the disk, in a
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/LevelReport.h"
#include "tests/app/temp_dir.h"

using namespace app;

namespace {

LevelRecord Won(int level, uint64_t before, uint64_t reward, uint64_t spent) {
    LevelRecord r;
    r.level = level;
    r.outcome = Outcome::Victory;
    r.crowdAtGrid = 14;
    r.unitsOnGrid = 9;
    r.coinsBefore = before;
    r.spent = spent;
    r.reward = reward;
    // The closing balance is derived, so records in a chain have to hand it on as the next
    // `before`: 600 - 200 + 1000 = 1400 in the totals test.
    r.coinsAfter = before - spent + reward;
    // 38.25 is exact in binary, so two of them add up to exactly 76.5, and one decimal place
    // prints the tie as 38.2, the even digit.
    r.gameSeconds = 38.25;
    r.choice = "no-thanks";
    return r;
}

}  // namespace

TEST(BotLevelReportTest, OneLineCarriesLevelOutcomeCrowdGridCoinsAndTime) {
    const std::string line = FormatLine(Won(3, 1000, 1400, 0));
    for (const char* part : {"level   3", "victory", "crowd  14", "grid  9", "1000 ->", "2400", "38.2 s"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;

    LevelRecord stuck;
    stuck.level = 4;
    stuck.outcome = Outcome::Stuck;
    stuck.stuckIn = "battle";
    EXPECT_NE(FormatLine(stuck).find("stuck (battle)"), std::string::npos);
}

TEST(BotLevelReportTest, TotalsSumTheLevels) {
    RunReport report;
    report.levels = {Won(1, 0, 600, 0), Won(2, 600, 1000, 200)};
    report.levels.push_back(LevelRecord{});
    report.levels.back().outcome = Outcome::LostOnRun;
    // A run that earns and spends nothing keeps the 1400 coins left by the second win, which is
    // also the expected end balance.
    report.levels.back().coinsBefore = report.levels.back().coinsAfter = 1400;
    const auto t = report.totals();
    EXPECT_EQ(t.victories, 2);
    EXPECT_EQ(t.lostOnRun, 1);
    EXPECT_EQ(t.defeatsOnGrid, 0);
    EXPECT_EQ(t.rewards, 1600u);
    EXPECT_EQ(t.spent, 200u);
    EXPECT_EQ(t.coinsStart, 0u);
    EXPECT_EQ(t.coinsEnd, 1400u);
    EXPECT_DOUBLE_EQ(t.gameSeconds, 2 * 38.25);
}

TEST(BotLevelReportTest, JsonHoldsSeedRecordsAndTotals) {
    RunReport report;
    report.seed = 42;
    report.levels = {Won(1, 0, 600, 0)};
    report.wallSeconds = 1.5;
    const auto j = ToJson(report);
    EXPECT_EQ(j["seed"], 42);
    ASSERT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["levels"][0]["outcome"], "victory");
    EXPECT_EQ(j["levels"][0]["coinsAfter"], 600);
    EXPECT_EQ(j["levels"][0]["choice"], "no-thanks");
    // A record that did not get stuck leaves the key out instead of writing it empty.
    EXPECT_FALSE(j["levels"][0].contains("stuckIn"));
    EXPECT_EQ(j["totals"]["victories"], 1);
    EXPECT_EQ(j["totals"]["rewards"], 600);
    EXPECT_DOUBLE_EQ(j["totals"]["wallSeconds"].get<double>(), 1.5);
}

TEST(BotLevelReportTest, WritesTheFileOrSaysWhyNot) {
    TempDir temp;
    const auto& dir = temp.path();
    RunReport report;
    report.seed = 7;
    std::string error;
    const auto file = dir / "report.json";
    ASSERT_TRUE(WriteJson(file.string(), report, error)) << error;
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in)["seed"], 7);

    // The parent folder does not exist: the write has to fail, and its message has to name the
    // file.
    EXPECT_FALSE(WriteJson((dir / "missing" / "report.json").string(), report, error));
    EXPECT_NE(error.find("report.json"), std::string::npos);
}
