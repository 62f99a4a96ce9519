/*
 * Translates between language values, their names and locale strings by scanning two small
 * constant tables. One table serves names in both directions. Locale strings are cut down to a
 * lower-case language code, and Chinese is settled by script or region before the code table is
 * consulted. Anything unmatched becomes Unknown.
 */
#include "platform/device/SystemLanguage.h"

#include <array>
#include <string>
#include <utility>

#include "platform/locale/AsciiCase.h"

namespace platform {
namespace {

// Needs one row for each enumerator: a value without a row would be named "Unknown" and could not
// be found by its name. The array size has to grow with the rows.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 20> kNames{{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Arabic, "Arabic"},
}};

// ISO 639-1 codes (plus the old "in" for Indonesian).
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 19> kCodes{{
    {"en", SystemLanguage::English},    {"vi", SystemLanguage::Vietnamese},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"es", SystemLanguage::Spanish},    {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"th", SystemLanguage::Thai},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"tr", SystemLanguage::Turkish},    {"it", SystemLanguage::Italian},
    {"nl", SystemLanguage::Dutch},      {"pl", SystemLanguage::Polish},
    {"ar", SystemLanguage::Arabic},     {"zh", SystemLanguage::ChineseSimplified},
    {"jp", SystemLanguage::Japanese},
}};

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [lang, name] : kNames)
        if (lang == language) return name;
    return "Unknown";
}

SystemLanguage SystemLanguageFromName(std::string_view name) {
    for (const auto& [lang, n] : kNames)
        if (EqualsIgnoreAsciiCase(n, name)) return lang;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // Drop ".UTF-8" and "@modifier", then split "ll[_-]Rest".
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t sep = locale.find_first_of("_-");
    const std::string code = AsciiLowerCopy(locale.substr(0, sep));
    // The npos check matters because npos + 1 wraps to 0, which would make the rest of "vi" come
    // out as "vi" again.
    const std::string rest =
        sep == std::string_view::npos ? std::string() : AsciiLowerCopy(locale.substr(sep + 1));
    if (code == "zh") {
        // The script may stand anywhere in the rest, but a region must be all of it: "zh-Hant-HK"
        // and "zh_TW" are Traditional, while "zh-Hans-TW" stays Simplified.
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // The region plays no part here: "pt-BR" is looked up as "pt". An empty locale or "C" matches
    // no row.
    for (const auto& [c, lang] : kCodes)
        if (c == code) return lang;
    return SystemLanguage::Unknown;
}

}  // namespace platform
