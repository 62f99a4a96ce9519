/*
 * Turns the records of played levels into text lines and JSON, and puts the JSON on disk. The
 * totals are summed afresh from the records on each call, so nothing has to be kept in step while
 * levels are added. The two functions that deal with the file system hand a failure back as false
 * plus a sentence in `error`.
 */
#include "app/LevelReport.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace app {

// These words go into the text line and the JSON "outcome" alike, so rewording one also changes
// the machine-readable report.
const char* ToString(Outcome o) {
    switch (o) {
        case Outcome::Victory:
            return "victory";
        case Outcome::DefeatOnGrid:
            return "defeat on grid";
        case Outcome::LostOnRun:
            return "lost on the run";
        case Outcome::Stuck:
            return "stuck";
        case Outcome::Stopped:
            return "stopped";
    }
    return "?";
}

// Summed on demand from `offers`, so no stored total can fall out of step; 0 when no offer was
// taken.
uint64_t LevelRecord::OfferCoins() const {
    uint64_t sum = 0;
    for (const OfferTaken& o : offers) sum += o.coins;
    return sum;
}

RunReport::Totals RunReport::totals() const {
    Totals t;
    for (const LevelRecord& r : levels) {
        // Each comparison adds 0 or 1. Outcome::Stopped has no counter, so the four counts can add
        // up to less than the number of levels.
        t.victories += r.outcome == Outcome::Victory;
        t.defeatsOnGrid += r.outcome == Outcome::DefeatOnGrid;
        t.lostOnRun += r.outcome == Outcome::LostOnRun;
        t.stuck += r.outcome == Outcome::Stuck;
        t.gameSeconds += r.gameSeconds;
        t.rewards += r.reward;
        t.spent += r.spent;
        t.homeRewards += r.dailyGift + r.onlineReward;
        t.offerCoins += r.OfferCoins();
    }
    // Without any level both coin figures stay 0. With coinsBefore 1000, a daily gift of 200 and
    // an online reward of 50, coinsStart is 750; the subtraction is unsigned, so coinsBefore must
    // already include both gifts.
    if (!levels.empty()) {
        // The first home screen's gifts came before the first level's count started.
        t.coinsStart = levels.front().coinsBefore - levels.front().dailyGift - levels.front().onlineReward;
        t.coinsEnd = levels.back().coinsAfter;
    }
    return t;
}

std::string FormatLine(const LevelRecord& r) {
    std::string outcome = ToString(r.outcome);
    // The name in brackets can make the outcome wider than 16 characters; %-16s pads but does not
    // cut, so the later columns then shift right.
    if (r.outcome == Outcome::Stuck && !r.stuckIn.empty()) outcome += " (" + r.stuckIn + ")";
    char buf[256];
    std::snprintf(
        buf, sizeof buf, "level %3d  %-16s crowd %3d  grid %2d  coins %7" PRIu64 " -> %7" PRIu64 "  %6.1f s",
        r.level, outcome.c_str(), r.crowdAtGrid, r.unitsOnGrid, r.coinsBefore, r.coinsAfter, r.gameSeconds);
    return buf;
}

std::string FormatTotals(const RunReport& report) {
    const auto t = report.totals();
    char buf[320];
    // The temporary string behind c_str() lives until the snprintf call is over, so the pointer
    // stays valid while it is read.
    std::snprintf(buf, sizeof buf,
                  "%zu levels: %d victories, %d defeats on grid, %d lost on the run%s; coins %" PRIu64
                  " -> %" PRIu64 "; %.1f game s in %.1f s",
                  report.levels.size(), t.victories, t.defeatsOnGrid, t.lostOnRun,
                  t.stuck ? (", " + std::to_string(t.stuck) + " stuck").c_str() : "", t.coinsStart,
                  t.coinsEnd, t.gameSeconds, report.wallSeconds);
    return buf;
}

namespace {

// Hundredths are plenty for seconds, and spare the reader the float noise.
double Seconds(double s) {
    // 38.237 becomes 3823.7, rounds to 3824 and comes back as 38.24.
    return std::round(s * 100) / 100;
}

}  // namespace

nlohmann::json ToJson(const LevelRecord& r) {
    nlohmann::json j{
        {"level", r.level},
        {"outcome", ToString(r.outcome)},
        {"crowdAtGrid", r.crowdAtGrid},
        {"unitsOnGrid", r.unitsOnGrid},
        {"coinsBefore", r.coinsBefore},
        {"coinsAfter", r.coinsAfter},
        {"gameSeconds", Seconds(r.gameSeconds)},
        {"frames", r.frames},
        {"gatesPassed", r.gatesPassed},
        {"placed", r.placed},
        {"bought", r.bought},
        {"merges", r.merges},
        {"spent", r.spent},
        {"choice", r.choice},
        {"reward", r.reward},
        {"rewardShown", r.rewardShown},
        {"dailyGift", r.dailyGift},
        {"dailyGiftClaim", r.dailyGiftClaim},
        {"onlineReward", r.onlineReward},
        {"onlineBoxes", r.onlineBoxes},
        {"languageSwitches", r.languageSwitches},
        {"rateStars", r.rateStars},
        {"roadCrowds", r.roadCrowds},
        {"gridUnits", r.gridUnits},
        {"playerHealth", r.playerHealth},
        {"enemyHealth", r.enemyHealth},
        {"ads",
         {{"requested", r.ads.requested},
          {"shown", r.ads.shown},
          {"failed", r.ads.failed},
          {"rewarded", r.ads.rewarded},
          {"closed", r.adsClosed}}},
    };
    // Readers must treat "ad" as optional, and "stuckIn" below too, which is written for stuck
    // levels only.
    if (!r.ad.empty()) j["ad"] = r.ad;
    j["flyer"] = r.flyer;
    // Starting from array() makes a level without offers write [], where a default json value
    // would write null.
    nlohmann::json offers = nlohmann::json::array();
    for (const OfferTaken& o : r.offers) offers.push_back({{"offer", o.offer}, {"coins", o.coins}});
    j["offers"] = offers;
    j["offerCoins"] = r.OfferCoins();
    j["cardScreen"] = r.cardScreen;
    j["bonusBoxes"] = r.bonusBoxes;
    j["bonusBoxCoins"] = r.bonusBoxCoins;
    j["tutorialStage"] = r.tutorialStage;
    if (r.outcome == Outcome::Stuck) j["stuckIn"] = r.stuckIn;
    return j;
}

nlohmann::json ToJson(const RunReport& report) {
    const auto t = report.totals();
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelRecord& r : report.levels) levels.push_back(ToJson(r));
    return {
        {"seed", report.seed},
        {"levels", levels},
        {"totals",
         {{"levels", report.levels.size()},
          {"victories", t.victories},
          {"defeatsOnGrid", t.defeatsOnGrid},
          {"lostOnRun", t.lostOnRun},
          {"stuck", t.stuck},
          {"gameSeconds", Seconds(t.gameSeconds)},
          {"wallSeconds", Seconds(report.wallSeconds)},
          {"rewards", t.rewards},
          {"spent", t.spent},
          {"offerCoins", t.offerCoins},
          {"coinsStart", t.coinsStart},
          {"coinsEnd", t.coinsEnd}}},
        {"stopped", report.stopped},
    };
}

bool WriteJson(const std::string& path, const RunReport& report, std::string& error) {
    // Cleared so that the message below cannot quote an errno left by an earlier, unrelated call;
    // if it is still 0, no reason is added.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << ToJson(report).dump(2) << '\n';
        // Text may still sit in the stream's buffer, so a full disk can show up first here; the
        // check below has to come after it.
        out.flush();
    }
    if (!out) {
        error = "cannot write the report " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

bool CanWriteReport(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    // A bare "report.json" has no parent path and belongs to the current folder. "out/" has the
    // parent "out" and, where that exists, is refused below as a folder.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    const std::string where = "cannot write the report " + path + ": ";
    if (!fs::is_directory(dir, ec)) {
        error = where + "there is no folder " + dir.string();
        return false;
    }
    if (fs::is_directory(file, ec)) {
        error = where + "it is a folder";
        return false;
    }
    // `where` is built beforehand, so no other call comes between access() and strerror() to
    // change errno.
    if (::access(dir.c_str(), W_OK) != 0) {
        error = where + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace app
