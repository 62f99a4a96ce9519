#pragma once
// The device's system language, named as game engines name it ("English", "ChineseSimplified").
// The game's twelve languages are English, Vietnamese, Japanese, Portuguese,
// Spanish, Chinese (ChineseSimplified here), Korean, Russian, German, French, Indonesian, Italian.
#include <string_view>

namespace platform {

enum class SystemLanguage {
    Unknown,
    English,
    Vietnamese,
    French,
    German,
    Spanish,
    Portuguese,
    Russian,
    Japanese,
    Korean,
    Chinese,  // unspecified script
    ChineseSimplified,
    ChineseTraditional,
    Thai,
    Indonesian,
    Turkish,
    Italian,
    Dutch,
    Polish,
    Arabic,
};

// "English", "ChineseSimplified", … ; "Unknown" for Unknown.
std::string_view SystemLanguageName(SystemLanguage language);
// Inverse of SystemLanguageName, ignoring ASCII case; Unknown when nothing matches.
SystemLanguage SystemLanguageFromName(std::string_view name);
// From a POSIX locale or BCP-47 tag: "vi_VN.UTF-8", "pt-BR", "zh_TW", "zh-Hant", "C" (→ Unknown).
// Chinese without a script or region reads as ChineseSimplified.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace platform
