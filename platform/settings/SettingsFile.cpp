/*
 * Turns settings text into a map from key to value. ParseSettings walks the text line by line,
 * trims each line, checks the key with IsValidSettingsKey and hands a quoted value to Unquote for
 * its escapes. Pairs gather in a local map that replaces the caller's only after the last line has
 * parsed, so the first error ends the parse and leaves the caller's values alone.
 */
#include "platform/settings/SettingsFile.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    // '\r' counts as blank so that lines ending in CRLF parse like those ending in '\n'.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool Unquote(std::string_view quoted, std::string& out, std::string& error) {
    out.clear();
    // Runs between the outer quotes, so the caller must pass at least two characters, the first
    // and last being '"'.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '"') {
            error = "unescaped '\"' inside a quoted value";
            return false;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // Only the closing quote follows this backslash, so "ab\" fails here instead of reading
        // that quote as an escaped one.
        if (i + 2 >= quoted.size()) {
            error = "'\\' at the end of a quoted value";
            return false;
        }
        switch (quoted[++i]) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            default:
                error = std::string("unknown escape '\\") + quoted[i] + "'";
                return false;
        }
    }
    return true;
}

}  // namespace

bool IsValidSettingsKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool ParseSettings(std::string_view text, std::string_view source, SettingsMap& out, std::string& error) {
    SettingsMap values;
    int lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further '\n' the line takes all the rest and text becomes empty, which ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        const std::string where = std::string(source) + ":" + std::to_string(lineNo) + ": ";

        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' splits the line, so a = b=c stores "b=c" under a, and a line ending at '='
        // stores an empty value.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = where + "expected key = value";
            return false;
        }
        const std::string key(Trim(line.substr(0, eq)));
        if (!IsValidSettingsKey(key)) {
            error = where + "invalid key \"" + key + "\" (letters, digits, '_', '.', '-')";
            return false;
        }
        const std::string_view raw = Trim(line.substr(eq + 1));
        std::string value;
        // The size check keeps a lone '"' from serving as both opening and closing quote.
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
            std::string why;
            if (!Unquote(raw, value, why)) {
                error = where + "key \"" + key + "\": " + why;
                return false;
            }
        } else if (!raw.empty() && raw.front() == '"') {
            error = where + "key \"" + key + "\": unterminated quoted value";
            return false;
        } else {
            value = raw;
        }
        if (!values.emplace(key, std::move(value)).second) {
            error = where + "key \"" + key + "\" is given twice";
            return false;
        }
    }
    out = std::move(values);
    return true;
}

}  // namespace platform
