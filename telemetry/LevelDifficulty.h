#pragma once
// Sent as the name in lower case ("easy", "normal", ...).
enum class LevelDifficulty : int { Easy = 0, Normal = 1, Hard = 2, Hell = 3, God = 4 };
