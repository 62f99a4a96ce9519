/*
 * Holds the translation table and the current language, and answers lookups with a fallback to
 * English and then to the key. A source is parsed into a separate table first and reaches table_
 * only when all of it is valid. Lookups resolve language names through CanonicalLanguageName, as
 * the parser does for columns, so both arrive at the same column key. A language change leaves the
 * table alone and runs the callbacks.
 */
#include "platform/locale/Localization.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/device/Device.h"
#include "platform/locale/AsciiCase.h"
#include "platform/locale/LanguageNames.h"
#include "platform/log/Debug.h"

namespace platform {

Localization& Localization::Shared() {
    static Localization instance;
    return instance;
}

bool Localization::Fail(std::string message) {
    lastError_ = std::move(message);
    Debug::LogError("Localization: " + lastError_);
    return false;
}

bool Localization::LoadFromString(std::string_view json, std::string_view sourceName, LoadMode mode) {
    TranslationTable parsed;
    std::string error;
    if (!ParseTranslations(json, sourceName, parsed, error)) return Fail(error);
    lastError_.clear();
    if (mode == LoadMode::Replace) {
        table_ = std::move(parsed);
        return true;
    }
    // Merging works per text: if the table has LEVEL in English and French and the source has
    // LEVEL in French only, English stays and French is replaced.
    for (auto& [key, texts] : parsed)
        for (auto& [language, text] : texts) table_[key][language] = std::move(text);
    return true;
}

bool Localization::LoadFromFile(const std::filesystem::path& file, LoadMode mode) {
    // The error_code overload reports a file system error as false instead of throwing, so a bad
    // path ends in Fail like a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Fail(file.string() + ": no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return Fail(file.string() + ": cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromString(text.str(), file.string(), mode);
}

void Localization::Clear() {
    // The language, the callbacks and lastError_ stay; until the next load, Translate returns its
    // key.
    table_.clear();
}

std::string Localization::Translate(std::string_view key) const {
    return Translate(key, current_);
}

std::string Localization::Translate(std::string_view key, std::string_view language) const {
    auto row = table_.find(key);
    if (row != table_.end()) {
        // This string must outlive the loop below, because `language` becomes a view into it. A
        // name with no canonical form is looked up exactly as given, case included.
        const std::string canonical = CanonicalLanguageName(language);
        if (!canonical.empty()) language = canonical;
        for (std::string_view lang : {language, std::string_view("English")}) {
            auto it = row->second.find(lang);
            if (it != row->second.end() && !it->second.empty()) return it->second;
        }
    }
    return std::string(key);
}

bool Localization::HasKey(std::string_view key) const {
    return table_.find(key) != table_.end();
}

std::vector<std::string> Localization::Languages() const {
    std::set<std::string> names;
    for (const auto& [key, texts] : table_)
        for (const auto& [language, text] : texts) names.insert(language);
    return {names.begin(), names.end()};
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    std::string resolved = CanonicalLanguageName(name);
    // Columns with names unknown to CanonicalLanguageName are stored as written, so they are
    // matched here, and the column's own spelling becomes current.
    if (resolved.empty()) {
        for (const std::string& column : Languages())
            if (EqualsIgnoreAsciiCase(column, name)) resolved = column;
    }
    if (resolved.empty()) {
        Debug::LogWarning("Localization: unknown language \"" + std::string(name) + "\"; keeping \"" +
                          current_ + "\"");
        return false;
    }
    if (resolved == current_) return true;
    current_ = std::move(resolved);
    auto callbacks = callbacks_;  // a callback may add or remove callbacks
    for (auto& [id, callback] : callbacks) callback();
    return true;
}

void Localization::UseSystemLanguage() {
    std::string name = LanguageNameFor(Device::Language());
    SetCurrentLanguage(name.empty() ? "English" : name);
}

// Ids only grow and the map is sorted by id, which is what makes callbacks run in the order added.
int Localization::AddLanguageChanged(Callback callback) {
    const int id = nextId_++;
    callbacks_.emplace(id, std::move(callback));
    return id;
}

void Localization::RemoveLanguageChanged(int id) {
    callbacks_.erase(id);
}

}  // namespace platform
