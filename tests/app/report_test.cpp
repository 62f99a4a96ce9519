/*
 * Checks the balance report, from single figures up to the whole command. Record makes short level
 * records, which Summarize groups by level across runs; SpreadOf and ParseReportOptions are tested
 * on their own. The last test plays real runs in child processes, counts attempts and victories
 * again from the per-run files, and compares them with the finished report in its JSON, HTML and
 * CSV forms.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/Report.h"
#include "tests/app/temp_dir.h"
#include "tests/support/test_files.h"

using namespace app;

namespace {

// A health of 0 stands for a level lost before any fight. The choice follows the outcome, so in
// these records each victory is an ad taken and each loss an ad turned down.
LevelRecord Record(int level, Outcome outcome, float enemy, std::vector<int> roads = {}) {
    LevelRecord r;
    r.level = level;
    r.outcome = outcome;
    r.enemyHealth = enemy;
    r.playerHealth = enemy * 2;
    r.roadCrowds = std::move(roads);
    r.choice = outcome == Outcome::Victory ? "accept" : "no-thanks";
    return r;
}

using test_support::ReadAll;

TEST(ReportSpread, QuartilesInterpolateBetweenRanks) {
    struct Case {
        std::vector<double> values;
        double q1, median, q3;
    };
    // A quartile sits at rank q * (n - 1) of the sorted values. For {1, 2, 3, 4} the first is at
    // 0.25 * 3 = 0.75, so 1 + 0.75 = 1.75. {9, 1, 5} shows that the input need not be sorted, and
    // an empty list gives zeros.
    for (const Case& c : {Case{{5}, 5, 5, 5}, Case{{1, 2, 3, 4}, 1.75, 2.5, 3.25}, Case{{9, 1, 5}, 3, 5, 7},
                          Case{{}, 0, 0, 0}}) {
        Spread s = SpreadOf(c.values);
        EXPECT_DOUBLE_EQ(s.q1, c.q1);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.q3, c.q3);
        EXPECT_EQ(s.count, static_cast<int>(c.values.size()));
    }
}

TEST(ReportSummary, WinRatesAndTheLevelsThatStandOut) {
    RunReport a, b;
    // Each run loses level 2 once and wins it on the second try, which makes four attempts and two
    // victories over both runs.
    a.levels = {Record(1, Outcome::Victory, 100, {5, 8}), Record(2, Outcome::DefeatOnGrid, 400),
                Record(2, Outcome::Victory, 400), Record(3, Outcome::Victory, 500)};
    b.levels = {Record(1, Outcome::Victory, 100, {7, 12}), Record(2, Outcome::LostOnRun, 0),
                Record(2, Outcome::Victory, 400), Record(3, Outcome::Victory, 500)};
    ReportOptions o;
    auto levels = Summarize({a, b}, o);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].attempts, 2);
    EXPECT_DOUBLE_EQ(levels[0].winRate, 1);
    ASSERT_EQ(levels[0].roads.size(), 2u);
    // The second road ended with crowds of 8 and 12, so the median is 10.
    EXPECT_DOUBLE_EQ(levels[0].roads[1].median, 10);
    EXPECT_EQ(levels[1].attempts, 4);
    EXPECT_EQ(levels[1].defeatsOnGrid, 1);
    EXPECT_EQ(levels[1].lostOnRun, 1);
    EXPECT_DOUBLE_EQ(levels[1].winRate, 0.5);
    EXPECT_DOUBLE_EQ(levels[1].enemyHealth, 400);  // the lost run had no fight
    EXPECT_EQ(levels[1].adsTaken, 2);
    // Lost attempts count as offers too: four choices were made, and the two victories accepted.
    EXPECT_EQ(levels[1].adsOffered, 4);
    // Level 2: won half the time, and its enemies have four times level 1's health.
    ASSERT_EQ(levels[1].flags.size(), 2u);
    EXPECT_NE(levels[1].flags[0].find("won 50%"), std::string::npos);
    EXPECT_NE(levels[1].flags[1].find("x4.0"), std::string::npos);
    // Level 3 is won each time and its enemies have 500 / 400 = 1.25 times the health of level 2,
    // which is not enough of a jump to be flagged.
    EXPECT_TRUE(levels[2].flags.empty());
}

TEST(ReportOptionsParse, BadOptionsAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Cases about other options still pass --out, so that a missing output directory is not the
    // error they meet first.
    const Case cases[] = {
        {{"--runs", "2"}, "--out DIR is needed"},
        {{"--runs", "0", "--out", "x"}, "--runs needs"},
        {{"--levels", "abc", "--out", "x"}, "--levels needs"},
        {{"--low-win-rate", "1.5", "--out", "x"}, "--low-win-rate"},
        {{"--box-levels", "1,,3", "--out", "x"}, "--box-levels"},
        {{"--frobnicate", "--out", "x"}, "unknown option"},
    };
    for (const Case& c : cases) {
        ReportParse p = ParseReportOptions(c.args);
        EXPECT_FALSE(p.options);
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
    }
    ReportParse ok =
        ParseReportOptions({"--runs", "3", "--levels", "4", "--out", "d", "--box-levels", "2,4"});
    ASSERT_TRUE(ok.options);
    EXPECT_EQ(ok.options->boxLevels, (std::vector<int>{2, 4}));
}

// Plays for real: two runs of five levels, each in its own process.
TEST(ReportCommand, TheReportHoldsTheFiguresOfItsRuns) {
    TempDir dir;
    const std::string out = (dir.path() / "report").string();
    ASSERT_EQ(
        RunReportCommand({"--runs", "2", "--levels", "5", "--out", out, "--jobs", "2"}, QT_PROGRAM_PATH), 0);
    auto report = nlohmann::json::parse(ReadAll(std::filesystem::path(out) / "report.json"));
    // These counts come from the runs' own files and not from Summarize, so a grouping mistake
    // there cannot hide itself.
    std::map<int, std::pair<int, int>> attempts;  // level -> attempts, victories
    std::map<int, double> enemy;
    for (const char* name : {"seed-1.json", "seed-2.json"}) {
        auto run = nlohmann::json::parse(ReadAll(std::filesystem::path(out) / "runs" / name));
        for (const auto& l : run["levels"]) {
            auto& a = attempts[l["level"].get<int>()];
            ++a.first;
            // The comparison adds 1 for a victory and 0 for anything else.
            a.second += l["outcome"] == "victory";
            // Attempts that never reached a fight have no enemy health and would overwrite a real
            // figure with 0.
            if (l["enemyHealth"].get<double>() > 0)
                enemy[l["level"].get<int>()] = l["enemyHealth"].get<double>();
        }
    }
    ASSERT_EQ(report["levels"].size(), attempts.size());
    for (const auto& l : report["levels"]) {
        const int level = l["level"].get<int>();
        EXPECT_EQ(l["attempts"].get<int>(), attempts[level].first) << level;
        EXPECT_EQ(l["victories"].get<int>(), attempts[level].second) << level;
        // The hand-made levels have fixed formations: every fight of a level meets the same health.
        if (enemy.count(level)) {
            EXPECT_DOUBLE_EQ(l["enemyHealth"].get<double>(), enemy[level]) << level;
        }
    }
    EXPECT_EQ(report["perRun"].size(), 2u);
    const std::string html = ReadAll(std::filesystem::path(out) / "report.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // The page has to work as a single file: its charts are inline SVG, with no script and nothing
    // loaded through src.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    const std::string csv = ReadAll(std::filesystem::path(out) / "report.csv");
    // One line for each level plus the heading, and the last line has to end in a newline as well.
    EXPECT_EQ(static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')), attempts.size() + 1);
}

}  // namespace
