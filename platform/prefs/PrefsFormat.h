#pragma once
// The preference file format (ours; JSON text, UTF-8):
//
//   {
//    "format": "quarrytide-prefs",
//    "version": 1,
//    "entries": [
//     {"key": "coins", "int": 600},
//     {"key": "volume", "float_bits": 1056964608, "float": 0.5},
//     {"key": "name", "string": "Chloé"},
//     {"key_hex": "ff41", "string_hex": "c0"}
//    ]
//   }
//
// - Entries are sorted by key; each has one key field and one value field.
// - "float_bits" is the IEEE-754 bit pattern of the 32-bit float as an unsigned integer, so every
//   float (NaN, infinities, -0) round-trips exactly; "float" beside it is for human readers only and
//   is ignored when reading (it is left out for NaN and infinities).
// - Keys and strings that are valid UTF-8 are stored as JSON strings; any other byte string is
//   stored as lower-case hex in "key_hex" / "string_hex", so arbitrary bytes survive too.
// Decoding is strict: anything else (wrong format tag or version, a malformed entry, a duplicate
// key) rejects the whole file.
#include <string>
#include <string_view>

#include "platform/prefs/PrefsValue.h"

namespace platform {

std::string EncodePrefs(const PrefsMap& values);

// On failure returns false, leaves `out` unchanged and describes the problem in `error`.
bool DecodePrefs(std::string_view text, PrefsMap& out, std::string& error);

}  // namespace platform
