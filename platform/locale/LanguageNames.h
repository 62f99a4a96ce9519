#pragma once
// Language names as the game uses them. The canonical names are those the game reads back:
// "English", "Vietnamese", "Japanese", "Portuguese", "Spanish", "Chinese", "Korean", "Russian",
// "German", "French", "Indonesian", "Italian"; a few more ("Thai", "Turkish", "Dutch", "Polish",
// "Arabic", "ChineseTraditional") are known too. They are spelled as SystemLanguageName spells the
// device's languages. Names are matched ignoring ASCII case, and the game's aliases resolve:
// "GERMANY" → "German", "ChineseSimplified" → "Chinese".
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/SystemLanguage.h"

namespace platform {

// The canonical name for `name`, or "" when it names no known language.
std::string CanonicalLanguageName(std::string_view name);
// The game's twelve languages, in the order of the settings drop-down.
const std::vector<std::string>& GameLanguages();
// The canonical name for a device language ("Chinese" for ChineseSimplified), "" when unknown.
std::string LanguageNameFor(SystemLanguage language);

}  // namespace platform
