/*
 * Looks a setting up in the shared settings first and then in one process-wide map of defaults.
 * Loading parses into a local map that replaces the defaults only when the whole text parsed. The
 * file loader reads the file and hands its text to the string loader, so both share one parser and
 * one way of failing.
 */
#include "platform/sdk/SdkSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/log/Debug.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsFile.h"

namespace platform::sdk {
namespace {

SettingsMap& Defaults() {
    static SettingsMap defaults;
    return defaults;
}

}  // namespace

bool SdkSettings::LoadDefaultsFromString(std::string_view text, std::string_view sourceName) {
    SettingsMap parsed;
    std::string error;
    if (!ParseSettings(text, sourceName, parsed, error)) {
        Debug::LogError("Ad defaults not loaded: " + error);
        // A failed load also drops the defaults of an earlier one, so stale values never stand in
        // for the new ones.
        Defaults().clear();
        return false;
    }
    Defaults() = std::move(parsed);
    return true;
}

bool SdkSettings::LoadDefaults(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Ad defaults not loaded: cannot read " + file.filename().string());
        Defaults().clear();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadDefaultsFromString(text.str(), file.filename().string());
}

void SdkSettings::ClearDefaults() {
    Defaults().clear();
}

std::optional<std::string> SdkSettings::Find(std::string_view key) {
    if (auto v = Settings::Shared().Find(key)) return v;
    auto it = Defaults().find(key);
    if (it == Defaults().end()) return std::nullopt;
    return it->second;
}

// A default stored as an empty string comes back empty; the fallback is for a key found in neither
// place.
std::string SdkSettings::Get(std::string_view key, std::string_view fallback) {
    auto v = Find(key);
    return v ? *v : std::string(fallback);
}

std::vector<std::string> SdkSettings::Keys() {
    std::vector<std::string> keys = Settings::Shared().Keys();
    for (const auto& [k, v] : Defaults()) keys.push_back(k);
    // unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

}  // namespace platform::sdk
