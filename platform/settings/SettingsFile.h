#pragma once
// The settings file format: UTF-8 text, one setting per line.
//
//   # a comment (only where a line starts with '#', after optional blanks)
//   ads.sdk_key      = paste-it-here
//   net.telemetry_host = telemetry.example.org
//   ads.inter_unit   = "  quoted keeps blanks; escapes \" \\ \n \t  "
//
// - key = value; blanks around the key and the value are dropped. A value wholly inside double
//   quotes is unquoted with the escapes \" \\ \n \t. '#' inside a value is part of the value.
// - Keys are letters, digits, '_', '.' and '-'; they are case-sensitive. A key may appear once.
// - Blank lines are ignored. Anything else is an error naming the source and line.
#include <map>
#include <string>
#include <string_view>

namespace platform {

using SettingsMap = std::map<std::string, std::string, std::less<>>;

bool IsValidSettingsKey(std::string_view key);

// On failure returns false, leaves `out` unchanged and sets `error` ("<source>:<line>: ...").
bool ParseSettings(std::string_view text, std::string_view source, SettingsMap& out, std::string& error);

}  // namespace platform
