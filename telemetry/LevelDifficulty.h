// Minimal: the owning area completes this.
#pragma once
enum class LevelDifficulty : int { Easy = 0, Normal = 1, Hard = 2, Hell = 3, God = 4 };
