#pragma once
// Translation tables and their JSON form:
//   { "LEVEL": { "English": "Level", "French": "Niveau", "GERMANY": "Stufe" }, ... }
// Every key maps to an object of language → text (strings). Language columns are stored under
// their canonical names (LanguageNames.h); unknown language names are kept as written.
#include <map>
#include <string>
#include <string_view>

namespace platform {

// key → (language → text)
using TranslationTable = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

// Parses `text`. On failure returns false, leaves `out` unchanged and sets `error` to a message
// naming `source` and the offending entry.
bool ParseTranslations(std::string_view text, std::string_view source, TranslationTable& out,
                       std::string& error);

}  // namespace platform
