#pragma once
// `quarrytide report`: the designer's balance report. Plays R runs of L levels from a fresh store
// (seeds S ... S+R-1), each in its own process on all cores, and turns their level records into
// report.json, report.csv and a self-contained report.html.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LevelReport.h"

namespace app {

struct ReportOptions {
    int runs = 4;
    int levels = 20;
    uint64_t seed = 1;
    std::string outDir;
    std::string contentDir;      // another content directory to play (a tuning to compare)
    std::string compareFile;     // another report.json to set beside this one
    int jobs = 0;                // processes at once; 0 = one per core
    double lowWinRate = 0.6;     // levels won less often than this stand out
    double healthJump = 1.5;     // and so do levels whose enemies have this much more health than the last
    std::vector<int> boxLevels;  // levels whose crowd per road gets a box plot (empty: three spread out)
};

struct ReportParse {
    std::optional<ReportOptions> options;
    std::string error;
};
ReportParse ParseReportOptions(const std::vector<std::string>& args);
std::string ReportUsage();

// Five numbers of a sample: least, lower quartile, median, upper quartile, greatest.
struct Spread {
    double min = 0, q1 = 0, median = 0, q3 = 0, max = 0;
    int count = 0;
};
Spread SpreadOf(std::vector<double> values);

struct LevelSummary {
    int level = 0;
    int attempts = 0, victories = 0, defeatsOnGrid = 0, lostOnRun = 0, stuck = 0;
    double winRate = 0;
    std::vector<Spread> roads;  // crowd as it left road k
    Spread crowdAtGrid;
    Spread unitsOnGrid;
    std::map<int, int> unitLevels;           // unit level -> units of that level seen on the grids
    double coinsEarned = 0, coinsSpent = 0;  // per attempt
    int adsOffered = 0, adsTaken = 0;
    double gameSeconds = 0;                    // per attempt
    double enemyHealth = 0, playerHealth = 0;  // per fight
    std::vector<std::string> flags;            // why the level stands out
};

struct BalanceReport {
    ReportOptions options;
    std::vector<RunReport> runs;
    std::vector<LevelSummary> levels;  // in level order
    double wallSeconds = 0;
};

// Builds the per-level summaries of `runs` and marks the levels that stand out.
std::vector<LevelSummary> Summarize(const std::vector<RunReport>& runs, const ReportOptions& options);
// Reads a run's report as WriteJson wrote it.
std::optional<RunReport> RunReportFromJson(const nlohmann::json& j, std::string& error);

nlohmann::json ToJson(const BalanceReport& report);
std::string ToCsv(const BalanceReport& report);
// `compare` is another report.json (or null).
std::string ToHtml(const BalanceReport& report, const nlohmann::json& compare);

// The command; returns the exit code.
int RunReportCommand(const std::vector<std::string>& args, const std::string& self);

}  // namespace app
