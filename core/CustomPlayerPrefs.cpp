/*
 * Turns typed values into the ints, floats and strings the preference store holds, and back. A
 * setter converts its value, hands it to PlayerPrefs and, if asked, has the store saved. Doubles
 * and dates travel as text through the formatter and parsers at the top, so a change to a writer
 * has to be matched in its reader, or values already stored stop reading back.
 */
#include "core/CustomPlayerPrefs.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/prefs/PlayerPrefs.h"

using platform::PlayerPrefs;

namespace {

void SaveIf(bool now) {
    if (now) PlayerPrefs::Save();
}

// General format, 17 significant digits, point separator, upper-case exponent of at least two
// digits: the same text on every device, and it reads back to the very same double.
std::string FormatDouble(double value) {
    // NaN and the infinities get fixed words, the same ones ParseDouble looks for before it tries
    // to read a number.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Very large and very small values switch to an exponent: 1e20 comes out as "1e+20", which the
    // loop below makes "1E+20".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    if (ec != std::errc{}) return "0";
    std::string text(buf, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::optional<double> ParseDouble(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text == "NaN") return std::nan("");
    if (text == "Infinity" || text == "+Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    // from_chars takes no leading plus, so it is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Keeps out words such as "inf" and "nan", which from_chars would accept as numbers.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' ||
                          text.front() == '.'))
        return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12abc" stops at the a and gives nothing, as does "1e999",
    // which is out of range.
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Stricter than ParseDouble: spaces and a leading plus are refused. A minus must work, as a local
// DateTime has its top bit set and so is written as a negative number.
std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void CustomPlayerPrefs::SetBool(std::string_view key, bool value, bool isSaveImmediately) {
    PlayerPrefs::SetInt(key, value ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE);
    SaveIf(isSaveImmediately);
}

void CustomPlayerPrefs::SetInt(std::string_view key, int32_t value, bool isSaveImmediately) {
    PlayerPrefs::SetInt(key, value);
    SaveIf(isSaveImmediately);
}

void CustomPlayerPrefs::SetFloat(std::string_view key, float value, bool isSaveImmediately) {
    PlayerPrefs::SetFloat(key, value);
    SaveIf(isSaveImmediately);
}

void CustomPlayerPrefs::SetDouble(std::string_view key, double value, bool isSaveImmediately) {
    PlayerPrefs::SetString(key, FormatDouble(value));
    SaveIf(isSaveImmediately);
}

void CustomPlayerPrefs::SetString(std::string_view key, std::string_view value, bool isSaveImmediately) {
    PlayerPrefs::SetString(key, value);
    SaveIf(isSaveImmediately);
}

void CustomPlayerPrefs::SetDateTime(std::string_view key, DateTime value, bool isSaveImmediately) {
    PlayerPrefs::SetString(key, std::to_string(value.ToBinary()));
    SaveIf(isSaveImmediately);
}

bool CustomPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    // Checked first so that an absent key can give a default of true; the fallback passed to
    // GetInt below reads as false.
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    return PlayerPrefs::GetInt(key, BOOL_FALSE_INT_VALUE) == BOOL_TRUE_INT_VALUE;
}

int32_t CustomPlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

float CustomPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

double CustomPlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    return ParseDouble(PlayerPrefs::GetString(key)).value_or(defaultValue);
}

std::string CustomPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

std::optional<DateTime> CustomPlayerPrefs::GetDateTime(std::string_view key, DateTime defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    std::string text = PlayerPrefs::GetString(key);
    if (text.empty()) return defaultValue;
    // Unreadable text gives nullopt rather than the default, so the caller can tell it from an
    // absent key. FromBinary gives nullopt too when the number is no valid moment.
    auto binary = ParseInt64(text);
    if (!binary) return std::nullopt;
    return DateTime::FromBinary(*binary);
}

bool CustomPlayerPrefs::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(key);
}

void CustomPlayerPrefs::DeleteKey(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

void CustomPlayerPrefs::DeleteAll() {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
}

bool CustomPlayerPrefs::Save() {
    return PlayerPrefs::Save();
}
