#pragma once
// Game-facing side of the telemetry reports: one operation per kind of report. Each builds its
// message with the device identity and sends it (ZRNetWork::CSMessage).
#include <string>

#include "telemetry/AdsType.h"
#include "telemetry/FlowType.h"
#include "telemetry/LevelDifficulty.h"
#include "telemetry/PassLevelStatus.h"

class LogManager {
  public:
    // A level result; difficulty and status go out in lower case.
    static void LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                         const std::string& where);
    // An ad request at `adWhere`; the type goes out as its name ("RewardedVideo").
    static void LogAds(AdsType type, const std::string& adWhere, int level);
    // A coin or item flow; the item type goes out in lower case. No moment of the game reports one yet.
    static void LogResource(FlowType flowType, const std::string& itemType, const std::string& currency,
                            int amount, int level);

    // The text forms the reports carry.
    static const char* Name(LevelDifficulty difficulty);  // "easy", ...
    static const char* Name(PassLevelStatus status);      // "fail", "pass", "failafterpassed", "repass"
    static const char* Name(AdsType type);                // "RewardedVideo", "Interstitial"
    static const char* Name(FlowType flowType);           // "source", "sink"
};
