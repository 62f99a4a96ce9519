/*
 * Turns a language name into one fixed spelling that can serve as a table key. A name is first
 * resolved to a SystemLanguage value and then turned back into text, so different spellings of one
 * language meet in the same string. An empty result stands for an unknown language, and callers
 * must check for it.
 */
#include "platform/locale/LanguageNames.h"

#include <array>
#include <utility>

#include "platform/locale/AsciiCase.h"

namespace platform {
namespace {

// The names themselves are the device's language names (SystemLanguage.cpp); only the game's
// order and its extra aliases live here.
constexpr std::array<SystemLanguage, 12> kGameLanguages{
    SystemLanguage::English,    SystemLanguage::Vietnamese, SystemLanguage::Japanese,
    SystemLanguage::Portuguese, SystemLanguage::Spanish,    SystemLanguage::Chinese,
    SystemLanguage::Korean,     SystemLanguage::Russian,    SystemLanguage::German,
    SystemLanguage::French,     SystemLanguage::Indonesian, SystemLanguage::Italian,
};

constexpr std::array<std::pair<std::string_view, SystemLanguage>, 1> kAliases{{
    {"Germany", SystemLanguage::German},
}};

}  // namespace

std::string CanonicalLanguageName(std::string_view name) {
    SystemLanguage language = SystemLanguageFromName(name);
    // Aliases are tried only when the device names give no match, so an alias never overrides a
    // device name.
    if (language == SystemLanguage::Unknown)
        for (const auto& [alias, aliased] : kAliases)
            if (EqualsIgnoreAsciiCase(alias, name)) language = aliased;
    return LanguageNameFor(language);
}

const std::vector<std::string>& GameLanguages() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> names;
        for (SystemLanguage language : kGameLanguages) names.emplace_back(SystemLanguageName(language));
        return names;
    }();
    return languages;
}

std::string LanguageNameFor(SystemLanguage language) {
    if (language == SystemLanguage::Unknown) return {};
    // The game calls simplified Chinese plain "Chinese".
    if (language == SystemLanguage::ChineseSimplified) language = SystemLanguage::Chinese;
    return std::string(SystemLanguageName(language));
}

}  // namespace platform
