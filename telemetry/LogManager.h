// Minimal: the owning area completes this.
#pragma once
// Game-facing side of the telemetry reports.
#include <string>

#include "telemetry/LevelDifficulty.h"
#include "telemetry/PassLevelStatus.h"

class LogManager {
  public:
    static void LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                         const std::string& where);
};
