#pragma once
// The daily-gift calendar's amounts and the online reward's countdowns and multipliers, kept in
// content/data/screens/rewards.json so a designer tunes them without a build.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr const char* kRewardTablesFile = "screens/rewards.json";

struct RewardTables {
    static constexpr size_t kDays = 7;
    static constexpr size_t kBoxes = 5;

    std::vector<int> giftValue;       // coins of each calendar day, day 1 first
    std::vector<float> timerTarget;   // seconds of play before each online box opens
    std::vector<int> lst_ValueXCoin;  // multiplier of each online box
};

// Checks the tables cover seven days and five boxes with amounts of 0 or more, countdowns above
// 0 and multipliers of 0 or more. On a bad file: nothing, and `error` names the file and entry.
std::optional<RewardTables> ParseRewardTables(std::string_view json, std::string& error);
std::optional<RewardTables> LoadRewardTables(const std::filesystem::path& dataDir, std::string& error);

}  // namespace content
