/*
 * Loads two translation files into the localization, checking each one before its texts are
 * merged. LoadScreenTranslations runs LoadTranslationFile for the screen texts first, then for the
 * home texts, and stops at the first failure. Failures go through Fail, which stores and logs the
 * message and returns false for the caller to pass on.
 */
#include "content/screens/ScreenTranslations.h"

#include <initializer_list>
#include <string>

#include "platform/locale/LanguageNames.h"
#include "platform/locale/TranslationTable.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"

namespace content {

namespace {

bool Fail(std::string message, std::string& error) {
    error = std::move(message);
    platform::Debug::LogError(error);
    return false;
}

bool LoadTranslationFile(const std::filesystem::path& dataDir, const std::string& source,
                         std::initializer_list<const char*> requiredKeys, std::string& error,
                         platform::Localization& localization) {
    std::string text, why;
    if (platform::ReadWholeFile(dataDir / source, text, why) != platform::ReadResult::Ok)
        return Fail(source + ": cannot be read" + (why.empty() ? "" : " (" + why + ")"), error);

    // Serves only the checks: LoadFromString below takes the raw text again, so a file that fails
    // a check adds nothing.
    platform::TranslationTable table;
    std::string parseError;
    if (!platform::ParseTranslations(text, source, table, parseError)) return Fail(parseError, error);
    for (const char* key : requiredKeys)
        if (table.find(key) == table.end()) return Fail(source + ": no entry \"" + key + "\"", error);
    // An empty text counts as missing, so no key here can show a blank label in a game language.
    for (const auto& [key, texts] : table)
        for (const std::string& language : platform::GameLanguages()) {
            auto it = texts.find(language);
            if (it == texts.end() || it->second.empty())
                return Fail(source + ": \"" + key + "\" has no " + language + " text", error);
        }
    // Merge mode lets the second file add to the first instead of replacing it.
    if (!localization.LoadFromString(text, source, platform::Localization::LoadMode::Merge))
        return Fail(localization.LastError(), error);
    return true;
}

}  // namespace

bool LoadScreenTranslations(const std::filesystem::path& dataDir, std::string& error,
                            platform::Localization& localization) {
    if (!LoadTranslationFile(dataDir, kScreenTranslationsFile, {"LEVEL", "DAY"}, error, localization))
        return false;
    // If this file fails, the first one's texts are already merged although the result is false.
    if (!LoadTranslationFile(dataDir, kHomeTranslationsFile, {"CLAIM", "SETTINGS", "RATE_US"}, error,
                             localization))
        return false;
    error.clear();
    return true;
}

}  // namespace content
