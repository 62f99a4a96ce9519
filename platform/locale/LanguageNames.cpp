#include "platform/locale/LanguageNames.h"

#include <array>
#include <utility>

namespace platform {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

constexpr std::array<std::string_view, 18> kKnown{
    "English", "Vietnamese", "Japanese", "Portuguese", "Spanish",    "Chinese",
    "Korean",  "Russian",    "German",   "French",     "Indonesian", "Italian",
    "Thai",    "Turkish",    "Dutch",    "Polish",     "Arabic",     "ChineseTraditional",
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kAliases{{
    {"Germany", "German"},
    {"ChineseSimplified", "Chinese"},
}};

}  // namespace

std::string CanonicalLanguageName(std::string_view name) {
    for (std::string_view known : kKnown)
        if (EqualsIgnoreCase(known, name)) return std::string(known);
    for (const auto& [alias, canonical] : kAliases)
        if (EqualsIgnoreCase(alias, name)) return std::string(canonical);
    return {};
}

const std::vector<std::string>& GameLanguages() {
    static const std::vector<std::string> languages(kKnown.begin(), kKnown.begin() + 12);
    return languages;
}

std::string LanguageNameFor(SystemLanguage language) {
    if (language == SystemLanguage::Unknown) return {};
    return CanonicalLanguageName(SystemLanguageName(language));
}

}  // namespace platform
