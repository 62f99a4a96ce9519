/*
 * Turns a preference map into JSON text and back without losing a bit. Encoding walks the map and
 * writes one object per key, choosing the field name by the value's type; text that is not UTF-8
 * goes through hex. Decoding parses the text, checks the header fields and then the entries in
 * turn, collecting them in a fresh map that is handed over only when all were accepted. Errors
 * travel upwards as text, and those found in an entry gain its number on the way.
 */
#include "platform/prefs/PrefsFormat.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/prefs/Utf8.h"

namespace platform {
namespace {

using json = nlohmann::ordered_json;  // keeps "format" first and "key" before its value

constexpr const char* kFormatTag = "quarrytide-prefs";
constexpr int kVersion = 1;

// The cast to unsigned char matters where char is signed: byte 0xff must give the digits 15 and
// 15, hence `ff`, not a negative index.
std::string ToHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits make one byte: `ff41` gives 15*16+15 = 255 and 4*16+1 = 65. A bad digit midway leaves
// the bytes decoded so far in `out`.
bool FromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// Writes `text` as `field` when it is valid UTF-8, else as `field`_hex.
void PutText(json& entry, const std::string& field, const std::string& text) {
    if (IsValidUtf8(text))
        entry[field] = text;
    else
        entry[field + "_hex"] = ToHex(text);
}

// Reads the text written by PutText; `present` tells whether either field was there.
bool GetText(const json& entry, const std::string& field, std::string& out, bool& present,
             std::string& error) {
    const bool plain = entry.contains(field);
    const bool hex = entry.contains(field + "_hex");
    present = plain || hex;
    // Absence is not an error here: a key is required, but a string is only one of the possible
    // values, so the caller decides.
    if (!present) return true;
    if (plain && hex) {
        error = "both \"" + field + "\" and \"" + field + "_hex\"";
        return false;
    }
    const json& v = plain ? entry.at(field) : entry.at(field + "_hex");
    if (!v.is_string()) {
        error = "\"" + field + (plain ? "" : "_hex") + "\" is not a string";
        return false;
    }
    if (plain) {
        out = v.get<std::string>();
        return true;
    }
    if (!FromHex(v.get_ref<const std::string&>(), out)) {
        error = "\"" + field + "_hex\" is not hex";
        return false;
    }
    return true;
}

bool DecodeEntry(const json& entry, size_t index, PrefsMap& out, std::string& error) {
    const std::string where = "entry " + std::to_string(index);
    if (!entry.is_object()) {
        error = where + " is not an object";
        return false;
    }
    std::string key;
    bool hasKey = false;
    if (!GetText(entry, "key", key, hasKey, error) || !hasKey) {
        // hasKey is true here only if GetText itself failed, so its message is used; otherwise the
        // field was missing.
        error = where + ": " + (hasKey ? error : "no key");
        return false;
    }
    // Built before the key is moved into the map, so the duplicate message can still name it.
    const std::string named = where + " (key \"" + key + "\")";

    int kinds = 0;
    PrefsValue value;
    if (entry.contains("int")) {
        ++kinds;
        const json& v = entry.at("int");
        if (!v.is_number_integer()) {
            error = named + ": \"int\" is not an integer";
            return false;
        }
        constexpr auto lo = std::numeric_limits<int32_t>::min();
        constexpr auto hi = std::numeric_limits<int32_t>::max();
        // The parser keeps non-negative numbers as unsigned, so those are compared as uint64_t:
        // 3000000000 is refused, and a value beyond int64_t cannot wrap round to a negative one
        // that passes.
        const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{hi}
                                                    : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
        if (!inRange) {
            error = named + ": \"int\" is out of 32-bit range";
            return false;
        }
        const auto i = v.get<int64_t>();
        value = static_cast<int32_t>(i);
    }
    if (entry.contains("float_bits")) {
        ++kinds;
        const json& v = entry.at("float_bits");
        // Negative numbers and fractions fail the first test, so the second reads a real unsigned
        // value. 1056964608 is 0x3F000000, which becomes 0.5f.
        if (!v.is_number_unsigned() || v.get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
            error = named + ": \"float_bits\" is not a 32-bit unsigned integer";
            return false;
        }
        value = std::bit_cast<float>(static_cast<uint32_t>(v.get<uint64_t>()));
    } else if (entry.contains("float")) {
        error = named + ": \"float\" without \"float_bits\"";
        return false;
    }
    std::string text;
    bool hasString = false;
    if (!GetText(entry, "string", text, hasString, error)) {
        error = named + ": " + error;
        return false;
    }
    if (hasString) {
        ++kinds;
        value = std::move(text);
    }
    // Exactly one value field is allowed: `int` together with `string` counts 2 and is refused, as
    // is a bare key with 0.
    if (kinds != 1) {
        error = named + (kinds == 0 ? ": no value" : ": more than one value");
        return false;
    }
    // emplace leaves an existing key alone and reports false, which is how duplicates are caught.
    if (!out.emplace(std::move(key), std::move(value)).second) {
        error = named + ": duplicate key";
        return false;
    }
    return true;
}

}  // namespace

std::string EncodePrefs(const PrefsMap& values) {
    json entries = json::array();
    for (const auto& [key, value] : values) {
        json entry = json::object();
        PutText(entry, "key", key);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entry["int"] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry["float_bits"] = std::bit_cast<uint32_t>(*f);
            if (std::isfinite(*f)) entry["float"] = *f;
        } else {
            PutText(entry, "string", std::get<std::string>(value));
        }
        entries.push_back(std::move(entry));
    }
    json doc = {{"format", kFormatTag}, {"version", kVersion}, {"entries", std::move(entries)}};
    // Every string was checked to be valid UTF-8 above, so dump cannot throw.
    return doc.dump(1) + "\n";
}

bool DecodePrefs(std::string_view text, PrefsMap& out, std::string& error) {
    json doc;
    // parse throws on bad syntax and on invalid UTF-8; the exception ends here and becomes an
    // error message.
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = "top level is not an object";
        return false;
    }
    // contains comes first because operator[] on a non-const object would add a missing field as
    // null.
    if (!doc.contains("format") || doc["format"] != kFormatTag) {
        error = "missing or wrong \"format\" tag";
        return false;
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer()) {
        error = "missing \"version\"";
        return false;
    }
    // Checked before the entries, so a file of another version is refused without its entries
    // being interpreted.
    if (doc["version"] != kVersion) {
        error = "unsupported version " + doc["version"].dump();
        return false;
    }
    if (!doc.contains("entries") || !doc["entries"].is_array()) {
        error = "missing \"entries\" array";
        return false;
    }
    PrefsMap values;
    const json& entries = doc["entries"];
    for (size_t i = 0; i < entries.size(); ++i)
        if (!DecodeEntry(entries[i], i, values, error)) return false;
    out = std::move(values);
    return true;
}

}  // namespace platform
