/*
 * Holds the steps of the balance report that start no process and touch no file:
 * ParseReportOptions turns the command line into ReportOptions, RunReportFromJson turns one run's
 * JSON into a RunReport, Summarize groups the records of all runs by level, and ToJson and ToCsv
 * write the result out as text. The functions share no state; each works from its arguments, so
 * the order is set by what they need: options first, then the loaded runs, then the summaries. Bad
 * input comes back as an empty optional with an error text, not as an exception.
 */
#include "app/Report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {

// True only if the whole text is one number that fits T: "7x" fails because reading stops before
// the x, and "-1" fails for an unsigned T. `out` may already be changed when this returns false
// ("7x" leaves 7), so callers must not use it then.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ptr == end && ec == std::errc();
}

bool ParseFraction(const std::string& text, double& out) {
    std::istringstream in(text);
    // The classic locale keeps the point as the decimal sign whatever the user's locale is.
    in.imbue(std::locale::classic());
    in >> out;
    // eof() is what refuses trailing text: "0.6" reads up to the end, while "0.6x" stops at the x.
    // Upper limits are left to the caller.
    return in && in.eof() && std::isfinite(out) && out >= 0;
}

// Goes backwards through ToString, so the names are spelled in one place. An unknown name also
// returns Stopped, so `ok` must be looked at first. An outcome missing from this list makes
// RunReportFromJson refuse the run.
Outcome OutcomeNamed(const std::string& name, bool& ok) {
    ok = true;
    for (Outcome o :
         {Outcome::Victory, Outcome::DefeatOnGrid, Outcome::LostOnRun, Outcome::Stuck, Outcome::Stopped})
        if (name == ToString(o)) return o;
    ok = false;
    return Outcome::Stopped;
}

// The level of a unit id ("pm7" -> 7, "pd0" -> 0); -1 when it has none.
int UnitLevel(const std::string& id) {
    int level = 0;
    // Two letters and at least one digit are needed; "pm" alone gives -1.
    if (id.size() < 3 || !ParseWhole(id.substr(2), level)) return -1;
    return level;
}

// With nothing counted the mean is 0, not a division by zero; Summarize relies on this for levels
// without a fight.
double Mean(double sum, int count) {
    return count > 0 ? sum / count : 0;
}

}  // namespace

// The defaults in this text are typed by hand; the ones in force are the initial values in
// ReportOptions, so change both together.
std::string ReportUsage() {
    return "usage: quarrytide report --runs R --levels L --out DIR [options]\n"
           "  --runs R          runs to play, each from a fresh store (default 4)\n"
           "  --levels L        levels per run (default 20)\n"
           "  --seed S          seed of the first run; run k plays seed S+k (default 1)\n"
           "  --out DIR         where report.json, report.csv and report.html go\n"
           "  --content DIR     play another content directory (a tuning to try)\n"
           "  --compare FILE    another report.json to set beside this one\n"
           "  --jobs N          runs at once (default: one per core)\n"
           "  --low-win-rate F  levels won less often stand out (default 0.6)\n"
           "  --health-jump F   levels whose enemies grow by this factor stand out (default 1.5)\n"
           "  --box-levels A,B  levels with a box plot of the crowd per road\n";
}

// Has three results: options; no options with an error; or no options with an empty error, which
// means help was asked for. Arguments are read left to right and the first bad one ends the parse.
// A repeated option overwrites the earlier value, except --box-levels, which adds to the list.
ReportParse ParseReportOptions(const std::vector<std::string>& args) {
    ReportOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        auto value = [&]() -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        // `a` was bound before value() moved `i` on, so the message still names the option and not
        // its value.
        auto fail = [&](const std::string& why) { return ReportParse{std::nullopt, a + " " + why}; };
        if (a == "--help" || a == "-h") {
            return {std::nullopt, ""};
        } else if (a == "--runs") {
            if (!value() || !ParseWhole(v, o.runs) || o.runs < 1 || o.runs > 10000)
                return fail("needs a whole number from 1 to 10000");
        } else if (a == "--levels") {
            if (!value() || !ParseWhole(v, o.levels) || o.levels < 1 || o.levels > 100000)
                return fail("needs a whole number from 1 to 100000");
        } else if (a == "--seed") {
            if (!value() || !ParseWhole(v, o.seed)) return fail("needs a whole number");
        } else if (a == "--jobs") {
            // 0 is refused here, so jobs == 0 in the options can only mean that the flag was not
            // given.
            if (!value() || !ParseWhole(v, o.jobs) || o.jobs < 1 || o.jobs > 1024)
                return fail("needs a whole number from 1 to 1024");
        } else if (a == "--out") {
            if (!value() || v.empty()) return fail("needs a directory");
            o.outDir = v;
        } else if (a == "--content") {
            if (!value() || v.empty()) return fail("needs a directory");
            o.contentDir = v;
        } else if (a == "--compare") {
            if (!value() || v.empty()) return fail("needs a report.json");
            o.compareFile = v;
        } else if (a == "--low-win-rate") {
            // ParseFraction has already refused negatives. A rate of 0 turns this flag off, as no
            // win rate is below it.
            if (!value() || !ParseFraction(v, o.lowWinRate) || o.lowWinRate > 1)
                return fail("needs a number from 0 to 1");
        } else if (a == "--health-jump") {
            if (!value() || !ParseFraction(v, o.healthJump) || o.healthJump < 1)
                return fail("needs a number of 1 or more");
        } else if (a == "--box-levels") {
            if (!value()) return fail("needs levels like 1,10,20");
            std::stringstream list(v);
            std::string item;
            while (std::getline(list, item, ',')) {
                int level = 0;
                // An empty item, as in "1,,20", is refused by ParseWhole.
                if (!ParseWhole(item, level) || level < 1) return fail("needs levels like 1,10,20");
                o.boxLevels.push_back(level);
            }
        } else {
            return {std::nullopt, "unknown option: " + a};
        }
    }
    // Checked after the loop because --out may stand anywhere among the arguments.
    if (o.outDir.empty()) return {std::nullopt, "--out DIR is needed"};
    return {o, ""};
}

// Takes its own copy, as it sorts the values. An empty sample gives zeros with count 0, and only
// the count tells it from a sample of real zeros.
Spread SpreadOf(std::vector<double> values) {
    Spread s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    // Linear interpolation between the closest ranks.
    auto at = [&](double q) {
        // For 10, 20, 30, 40 and q = 0.25, pos is 0.75, so the result lies three quarters of the
        // way from 10 to 20: 17.5. The median has pos 1.5 and gives 25.
        const double pos = q * static_cast<double>(values.size() - 1);
        const size_t lo = static_cast<size_t>(std::floor(pos));
        // The cap keeps `hi` inside when `lo` is already the last value, as with a sample of one.
        const size_t hi = std::min(lo + 1, values.size() - 1);
        return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
    };
    s.min = values.front();
    s.q1 = at(0.25);
    s.median = at(0.5);
    s.q3 = at(0.75);
    s.max = values.back();
    return s;
}

std::vector<LevelSummary> Summarize(const std::vector<RunReport>& runs, const ReportOptions& options) {
    // Sums and samples of one level while the runs are read; roads[k] holds the crowds of road k
    // over the attempts.
    struct Gather {
        LevelSummary s;
        std::vector<std::vector<double>> roads;
        std::vector<double> crowd, units;
        double earned = 0, spent = 0, seconds = 0, enemy = 0, player = 0;
        int fights = 0;
    };
    // An ordered map, so the second loop meets the levels in rising order, which the comparison
    // with the previous level needs.
    std::map<int, Gather> byLevel;
    for (const RunReport& run : runs)
        for (const LevelRecord& r : run.levels) {
            // A stopped attempt was neither won nor lost; counting it would lower the win rate. A
            // level with only stopped attempts gets no summary at all.
            if (r.outcome == Outcome::Stopped) continue;
            Gather& g = byLevel[r.level];
            g.s.level = r.level;
            ++g.s.attempts;
            g.s.victories += r.outcome == Outcome::Victory;
            g.s.defeatsOnGrid += r.outcome == Outcome::DefeatOnGrid;
            g.s.lostOnRun += r.outcome == Outcome::LostOnRun;
            g.s.stuck += r.outcome == Outcome::Stuck;
            // Attempts may have passed different numbers of roads, so the list only grows.
            // Attempts with 2 and 3 crowds give samples of 2, 2 and 1 values.
            if (g.roads.size() < r.roadCrowds.size()) g.roads.resize(r.roadCrowds.size());
            for (size_t k = 0; k < r.roadCrowds.size(); ++k) g.roads[k].push_back(r.roadCrowds[k]);
            // Attempts that ended before a grid result stay out of these samples, so their count
            // can be lower than `attempts`.
            if (r.outcome != Outcome::LostOnRun && r.outcome != Outcome::Stuck) {
                g.crowd.push_back(r.crowdAtGrid);
                g.units.push_back(r.unitsOnGrid);
            }
            for (const std::string& id : r.gridUnits)
                if (int level = UnitLevel(id); level >= 0) ++g.s.unitLevels[level];
            g.earned += static_cast<double>(r.reward + r.dailyGift + r.onlineReward);
            g.spent += static_cast<double>(r.spent);
            g.seconds += r.gameSeconds;
            // Any other choice, also the empty one of a record without the key, counts as no
            // offer.
            if (r.choice == "accept" || r.choice == "no-thanks") ++g.s.adsOffered;
            if (r.choice == "accept") ++g.s.adsTaken;
            // Records without enemy health are no fight; their zeros would pull the means down.
            if (r.enemyHealth > 0) {
                g.enemy += r.enemyHealth;
                g.player += r.playerHealth;
                ++g.fights;
            }
        }
    std::vector<LevelSummary> out;
    // Points into `out`, which may move its elements when it grows. It is set again right after
    // each push_back and read only before the next one, so it stays valid.
    const LevelSummary* previous = nullptr;
    for (auto& [level, g] : byLevel) {
        LevelSummary s = std::move(g.s);
        s.winRate = Mean(s.victories, s.attempts);
        for (auto& road : g.roads) s.roads.push_back(SpreadOf(road));
        s.crowdAtGrid = SpreadOf(g.crowd);
        s.unitsOnGrid = SpreadOf(g.units);
        s.coinsEarned = Mean(g.earned, s.attempts);
        s.coinsSpent = Mean(g.spent, s.attempts);
        s.gameSeconds = Mean(g.seconds, s.attempts);
        s.enemyHealth = Mean(g.enemy, g.fights);
        s.playerHealth = Mean(g.player, g.fights);
        char text[160];
        // A rate equal to the limit is not flagged: with 0.6, 3 wins of 5 pass and 2 of 5 give
        // "won 40% of 5 attempts".
        if (s.winRate < options.lowWinRate) {
            std::snprintf(text, sizeof text, "won %.0f%% of %d attempts", s.winRate * 100, s.attempts);
            s.flags.emplace_back(text);
        }
        // Compares only neighbouring levels, and only if the earlier one had a fight, which also
        // keeps the division below from dividing by zero. With a factor of 1.5, 200 followed by
        // 320 is flagged (above 300) and 200 followed by 290 is not.
        if (previous && previous->level == level - 1 && previous->enemyHealth > 0 &&
            s.enemyHealth > previous->enemyHealth * options.healthJump) {
            std::snprintf(text, sizeof text, "enemy health %.0f after %.0f (x%.1f)", s.enemyHealth,
                          previous->enemyHealth, s.enemyHealth / previous->enemyHealth);
            s.flags.emplace_back(text);
        }
        if (s.stuck > 0) s.flags.push_back(std::to_string(s.stuck) + " attempts stuck");
        out.push_back(std::move(s));
        previous = &out.back();
    }
    return out;
}

// at() marks the keys a report must have and throws without them; value() fills in a default for a
// missing key but still throws on a wrong type. One bad level refuses the whole run.
std::optional<RunReport> RunReportFromJson(const nlohmann::json& j, std::string& error) {
    try {
        RunReport run;
        run.seed = j.at("seed").get<uint64_t>();
        run.stopped = j.value("stopped", false);
        for (const auto& l : j.at("levels")) {
            LevelRecord r;
            r.level = l.at("level").get<int>();
            bool ok = false;
            r.outcome = OutcomeNamed(l.at("outcome").get<std::string>(), ok);
            if (!ok) {
                error = "unknown outcome \"" + l.at("outcome").get<std::string>() + "\"";
                return std::nullopt;
            }
            r.stuckIn = l.value("stuckIn", "");
            r.crowdAtGrid = l.value("crowdAtGrid", 0);
            r.unitsOnGrid = l.value("unitsOnGrid", 0);
            // The type of the default decides the type read: a plain 0 would read the coins as int
            // and cut large amounts.
            r.coinsBefore = l.value("coinsBefore", uint64_t{0});
            r.coinsAfter = l.value("coinsAfter", uint64_t{0});
            r.gameSeconds = l.value("gameSeconds", 0.0);
            r.frames = l.value("frames", 0L);
            r.gatesPassed = l.value("gatesPassed", 0);
            r.placed = l.value("placed", 0);
            r.bought = l.value("bought", 0);
            r.merges = l.value("merges", 0);
            r.spent = l.value("spent", uint64_t{0});
            r.choice = l.value("choice", "");
            r.ad = l.value("ad", "");
            r.reward = l.value("reward", uint64_t{0});
            r.rewardShown = l.value("rewardShown", "");
            r.dailyGift = l.value("dailyGift", uint64_t{0});
            r.dailyGiftClaim = l.value("dailyGiftClaim", "");
            r.onlineReward = l.value("onlineReward", uint64_t{0});
            r.onlineBoxes = l.value("onlineBoxes", 0);
            r.languageSwitches = l.value("languageSwitches", 0);
            r.rateStars = l.value("rateStars", 0);
            r.roadCrowds = l.value("roadCrowds", std::vector<int>{});
            r.gridUnits = l.value("gridUnits", std::vector<std::string>{});
            r.playerHealth = l.value("playerHealth", 0.f);
            r.enemyHealth = l.value("enemyHealth", 0.f);
            run.levels.push_back(std::move(r));
        }
        // The contains() test must come first: `j` is const, and [] on a const object must not be
        // used with a missing key.
        if (j.contains("totals")) run.wallSeconds = j["totals"].value("wallSeconds", 0.0);
        return run;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not a run report: ") + e.what();
        return std::nullopt;
    }
}

namespace {

nlohmann::json SpreadJson(const Spread& s) {
    return {{"min", s.min}, {"q1", s.q1},   {"median", s.median},
            {"q3", s.q3},   {"max", s.max}, {"count", s.count}};
}

}  // namespace

nlohmann::json ToJson(const BalanceReport& report) {
    // Made an array explicitly, so that no levels are written as [] and not null; RunReportCommand
    // accepts a --compare file only if "levels" is an array.
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelSummary& s : report.levels) {
        nlohmann::json roads = nlohmann::json::array();
        for (const Spread& r : s.roads) roads.push_back(SpreadJson(r));
        nlohmann::json unitLevels = nlohmann::json::object();
        for (auto [level, count] : s.unitLevels) unitLevels[std::to_string(level)] = count;
        levels.push_back({{"level", s.level},
                          {"attempts", s.attempts},
                          {"victories", s.victories},
                          {"winRate", s.winRate},
                          {"defeatsOnGrid", s.defeatsOnGrid},
                          {"lostOnRun", s.lostOnRun},
                          {"stuck", s.stuck},
                          {"crowdPerRoad", roads},
                          {"crowdAtGrid", SpreadJson(s.crowdAtGrid)},
                          {"unitsOnGrid", SpreadJson(s.unitsOnGrid)},
                          {"unitLevels", unitLevels},
                          {"coinsEarned", s.coinsEarned},
                          {"coinsSpent", s.coinsSpent},
                          {"adsOffered", s.adsOffered},
                          {"adsTaken", s.adsTaken},
                          {"gameSeconds", s.gameSeconds},
                          {"enemyHealth", s.enemyHealth},
                          {"playerHealth", s.playerHealth},
                          {"flags", s.flags}});
    }
    nlohmann::json runs = nlohmann::json::array();
    for (const RunReport& run : report.runs) {
        nlohmann::json curve = nlohmann::json::array();
        // Takes every record, also the stopped ones that Summarize leaves out.
        for (const LevelRecord& r : run.levels) curve.push_back(r.coinsAfter);
        runs.push_back({{"seed", run.seed}, {"levelsPlayed", run.levels.size()}, {"coinCurve", curve}});
    }
    const ReportOptions& o = report.options;
    // "runs" is the number asked for; "perRun" lists the runs that were loaded and can be shorter.
    return {{"runs", o.runs},
            {"levelsPerRun", o.levels},
            {"firstSeed", o.seed},
            {"content", o.contentDir.empty() ? "shipped" : o.contentDir},
            {"wallSeconds", report.wallSeconds},
            {"levels", levels},
            {"perRun", runs}};
}

std::string ToCsv(const BalanceReport& report) {
    std::ostringstream out;
    // A locale with decimal commas or digit grouping would split one number over several columns.
    out.imbue(std::locale::classic());
    out << "level,attempts,victories,win_rate,defeats_on_grid,lost_on_run,stuck,crowd_at_grid_median,"
           "units_on_grid_median,coins_earned,coins_spent,ads_offered,ads_taken,game_seconds,enemy_health,"
           "player_health,flags\n";
    for (const LevelSummary& s : report.levels) {
        std::string flags;
        for (const std::string& f : s.flags) flags += (flags.empty() ? "" : "; ") + f;
        // The order must match the header line above. The flags are quoted as one field; Summarize
        // builds them from fixed words and numbers, so they hold no quotes to escape.
        out << s.level << ',' << s.attempts << ',' << s.victories << ',' << s.winRate << ','
            << s.defeatsOnGrid << ',' << s.lostOnRun << ',' << s.stuck << ',' << s.crowdAtGrid.median << ','
            << s.unitsOnGrid.median << ',' << s.coinsEarned << ',' << s.coinsSpent << ',' << s.adsOffered
            << ',' << s.adsTaken << ',' << s.gameSeconds << ',' << s.enemyHealth << ',' << s.playerHealth
            << ",\"" << flags << "\"\n";
    }
    return out.str();
}

}  // namespace app
