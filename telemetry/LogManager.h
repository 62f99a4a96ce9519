#pragma once
// Game-facing side of the telemetry reports: one operation per kind of report. Each builds its
// message with the device identity and sends it (ZRNetWork::CSMessage).
#include <string>

#include "telemetry/AdsType.h"
#include "telemetry/LevelDifficulty.h"
#include "telemetry/PassLevelStatus.h"

class LogManager {
  public:
    // A level result; difficulty and status go out in lower case.
    static void LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                         const std::string& where);
    // An ad request at `adWhere`; the type goes out as its name ("RewardedVideo").
    static void LogAds(AdsType type, const std::string& adWhere, int level);
};
