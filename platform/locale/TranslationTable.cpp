/*
 * Parses translation JSON into a table in one pass and stops at the first bad entry. Rows are
 * collected in a local table that is moved to the caller's only at the end, so an error halfway
 * through leaves the old contents whole. Each message starts with the source name and, past the
 * top level, the key.
 */
#include "platform/locale/TranslationTable.h"

#include <nlohmann/json.hpp>

#include "platform/locale/LanguageNames.h"

namespace platform {

bool ParseTranslations(std::string_view text, std::string_view source, TranslationTable& out,
                       std::string& error) {
    using nlohmann::json;
    const std::string where(source);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        error = where + ": not valid JSON: " + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = where + ": the top level must be an object of KEY: {language: text}";
        return false;
    }
    TranslationTable table;
    for (const auto& [key, row] : doc.items()) {
        const std::string entry = where + ": entry \"" + key + "\"";
        if (key.empty()) {
            error = entry + ": the key is empty";
            return false;
        }
        if (!row.is_object()) {
            error = entry + ": must be an object of language: text";
            return false;
        }
        // Creates the row even when its object is empty, so a key without texts still exists in
        // the table.
        auto& texts = table[key];
        for (const auto& [language, value] : row.items()) {
            if (!value.is_string()) {
                error = entry + ": language \"" + language + "\" is not a string";
                return false;
            }
            std::string name = CanonicalLanguageName(language);
            if (name.empty()) name = language;
            if (name.empty()) {
                error = entry + ": empty language name";
                return false;
            }
            // The check runs on resolved names: "German" and "GERMANY" in one entry both become
            // "German", so the second emplace fails and the source is rejected.
            if (!texts.emplace(name, value.get<std::string>()).second) {
                error = entry + ": language \"" + language + "\" given twice (as \"" + name + "\")";
                return false;
            }
        }
    }
    out = std::move(table);
    return true;
}

}  // namespace platform
