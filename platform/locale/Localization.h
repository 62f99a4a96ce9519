#pragma once
// Localization: translation tables (TranslationTable.h) and the current language.
//
// - Load*: a malformed source is reported with Debug::LogError (naming the source and the entry),
//   returns false and keeps the tables loaded before. Replace swaps in the new tables; Merge adds
//   them over the old ones (a key's languages are merged, the new text wins).
// - Translate(key): the text for the current language; when that is missing or empty, the English
//   text; when that is missing or empty too, the key itself. Translate(key, language) does the
//   same for a given language (names resolve as for SetCurrentLanguage).
// - SetCurrentLanguage accepts the canonical names, any ASCII case and the game's aliases
//   ("VIETNAMESE", "GERMANY"; LanguageNames.h), or the name of a language column of the loaded
//   tables; CurrentLanguage() reports the canonical name ("German"). An unknown name logs a
//   warning, returns false and leaves the language unchanged. The default language is "English".
// - Language-changed callbacks run, in the order added, after the language actually changed (not
//   when set to the language already current). A callback may add or remove callbacks; changes
//   take effect from the next change.
// Shared() is the instance the game uses; tests may make their own. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locale/TranslationTable.h"

namespace platform {

class Localization {
  public:
    enum class LoadMode { Replace, Merge };
    using Callback = std::function<void()>;

    static Localization& Shared();

    bool LoadFromString(std::string_view json, std::string_view sourceName,
                        LoadMode mode = LoadMode::Replace);
    bool LoadFromFile(const std::filesystem::path& file, LoadMode mode = LoadMode::Replace);
    void Clear();
    const std::string& LastError() const { return lastError_; }

    std::string Translate(std::string_view key) const;
    std::string Translate(std::string_view key, std::string_view language) const;
    bool HasKey(std::string_view key) const;
    std::vector<std::string> Languages() const;  // language columns present in the tables, sorted
    const TranslationTable& Table() const { return table_; }

    const std::string& CurrentLanguage() const { return current_; }
    bool SetCurrentLanguage(std::string_view name);
    // Sets the device's language (Device::Language()) when it is a known language, else English.
    void UseSystemLanguage();

    int AddLanguageChanged(Callback callback);  // returns an id for RemoveLanguageChanged
    void RemoveLanguageChanged(int id);

  private:
    bool Fail(std::string message);

    TranslationTable table_;
    std::string current_ = "English";
    std::string lastError_;
    int nextId_ = 1;
    std::map<int, Callback> callbacks_;
};

}  // namespace platform
