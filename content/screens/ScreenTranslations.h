#pragma once
// The screens' translations ("LEVEL", "DAY"), kept in content/data/screens/translations.json.
#include <filesystem>
#include <string>

#include "platform/locale/Localization.h"

namespace content {

inline constexpr const char* kScreenTranslationsFile = "screens/translations.json";
// The texts of the home-screen services (daily gift, online reward, settings, rating).
inline constexpr const char* kHomeTranslationsFile = "screens/home_translations.json";

// Reads both files below `dataDir`, checks that "LEVEL" and "DAY" are there and that every key has a
// text in each of the game's twelve languages, and merges the texts into `localization`. On a
// missing or bad file: false, `error` names the file and the entry (also logged), and the texts
// loaded before stay.
bool LoadScreenTranslations(const std::filesystem::path& dataDir, std::string& error,
                            platform::Localization& localization = platform::Localization::Shared());

}  // namespace content
