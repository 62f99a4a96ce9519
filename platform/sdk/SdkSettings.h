#pragma once
// The settings the SDKs and the ad services read: the shared settings (overrides, QT_ variables,
// the user's settings file) over a defaults file shipped with the game's content. The defaults
// hold test unit ids and a test key that reach only the simulators, so a fresh checkout plays
// with ads; a real key is only ever set in the user's own settings.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

class SdkSettings {
  public:
    // Replaces the defaults; a missing or malformed file is an error (logged) and keeps none.
    static bool LoadDefaults(const std::filesystem::path& file);
    static bool LoadDefaultsFromString(std::string_view text, std::string_view sourceName);
    static void ClearDefaults();

    static std::optional<std::string> Find(std::string_view key);
    static std::string Get(std::string_view key, std::string_view fallback = {});
    // Keys set in the shared settings' file and overrides, and in the defaults.
    static std::vector<std::string> Keys();
};

}  // namespace platform::sdk
