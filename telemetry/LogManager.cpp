// Minimal: the owning area completes this.
#include "telemetry/LogManager.h"

void LogManager::LogLevel(int, LevelDifficulty, int, PassLevelStatus, const std::string&) {}
