#pragma once
// What the program reports: one record per level played, the totals, and both written as text
// lines and as JSON.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

enum class Outcome {
    Victory,       // the battle was won
    DefeatOnGrid,  // the battle was lost
    LostOnRun,     // the crowd was wiped out on the track
    Stuck,         // a wait ran out; `stuckIn` names it
    Stopped,       // a stop was requested mid-level
};
const char* ToString(Outcome o);

// Full-screen ads over a level: what the game asked for, what the networks showed, the loads and
// shows that failed, and the rewards granted.
struct AdCounts {
    int requested = 0;
    int shown = 0;
    int failed = 0;
    int rewarded = 0;

    bool operator==(const AdCounts&) const = default;
};

// An offer taken around the merge grid: "extra coins" (the support plane's), "reinforcement" (the
// support robot's unit) or "new hero" (a new hero's coins), with the coins it credited.
struct OfferTaken {
    std::string offer;
    uint64_t coins = 0;

    bool operator==(const OfferTaken&) const = default;
};

struct LevelRecord {
    int level = 0;
    Outcome outcome = Outcome::Stopped;
    std::string stuckIn;
    int crowdAtGrid = 0;       // soldiers that reached the merge grid
    int unitsOnGrid = 0;       // units standing on the grid when the fight started
    uint64_t coinsBefore = 0;  // when the run starts (after the home screen's gifts)
    uint64_t coinsAfter = 0;   // back on the next home screen
    double gameSeconds = 0;
    long frames = 0;
    int gatesPassed = 0;
    int placed = 0;  // free units placed
    int bought = 0;  // units bought with coins
    int merges = 0;
    uint64_t spent = 0;           // coins paid for units
    std::string choice;           // "accept", "no-thanks" or "continue" on the result screen
    std::string ad;               // the rewarded ad's answer after "accept": "granted", "refused", "none"
    uint64_t reward = 0;          // coins the result screen credited
    std::string rewardShown;      // that amount as the screen showed it
    uint64_t dailyGift = 0;       // coins of the daily gift taken on this level's home screen
    std::string dailyGiftClaim;   // "plain" or "x5"
    uint64_t onlineReward = 0;    // coins of online-reward boxes taken
    int onlineBoxes = 0;          // boxes taken
    int languageSwitches = 0;     // languages chosen in the settings (there and back counts two)
    int rateStars = 0;            // stars given to the rating prompt (0: not shown)
    std::vector<int> roadCrowds;  // crowd size as it left each road of the track
    std::vector<std::string> gridUnits;  // ids of the player's units when the fight started
    float playerHealth = 0;              // both sides' total health when the fight started
    float enemyHealth = 0;
    AdCounts ads;
    int adsClosed = 0;  // full-screen ads the bot closed
    std::string flyer;                   // the support flyer over the arena: "plane", "robot" or none
    std::vector<OfferTaken> offers;
    bool cardScreen = false;             // the hero cards were looked at
    int bonusBoxes = 0;                  // bonus boxes opened after the result screen
    uint64_t bonusBoxCoins = 0;          // the coins those boxes showed (they credit nothing)
    int tutorialStage = 0;               // the merge tutorial's stage when the fight started

    // Coins the offers credited.
    uint64_t OfferCoins() const;

    bool operator==(const LevelRecord&) const = default;
};

struct RunReport {
    uint64_t seed = 0;
    std::vector<LevelRecord> levels;
    double wallSeconds = 0;
    bool stopped = false;  // ended by a stop request

    struct Totals {
        int victories = 0, defeatsOnGrid = 0, lostOnRun = 0, stuck = 0;
        double gameSeconds = 0;
        uint64_t rewards = 0, spent = 0, offerCoins = 0;
        uint64_t homeRewards = 0;  // daily gift and online reward, taken on the home screens
        uint64_t coinsStart = 0, coinsEnd = 0;
    };
    Totals totals() const;
};

// "level   3  victory          crowd  14  grid  9  coins    1000 ->    2400   38.2 s"
std::string FormatLine(const LevelRecord& r);
// Totals in one line, for the end of the run.
std::string FormatTotals(const RunReport& report);

nlohmann::json ToJson(const LevelRecord& r);
nlohmann::json ToJson(const RunReport& report);
// Writes the report; false with `error` set when the file cannot be written.
bool WriteJson(const std::string& path, const RunReport& report, std::string& error);
// Checked before a run, so a report that could never be written fails at once and not after
// hours of play: the folder must exist and be writable, and the path must not be a folder.
bool CanWriteReport(const std::string& path, std::string& error);

}  // namespace app
