#pragma once
// Settings: secrets, host names, ad unit ids and SDK stand-in behaviour.
//
// Where a value comes from, strongest first:
//   1. Set(key, value) — an override for tests, the bot and tools;
//   2. the environment variable EnvName(key) = "QT_" + key in upper case with '.' and '-' as '_'
//      (ads.sdk_key → QT_ADS_SDK_KEY); read at each Get, unless SetUseEnvironment(false). A variable
//      that is set but empty counts: it overrides the file with the empty string;
//   3. the settings file (format in SettingsFile.h), loaded by LoadFile / LoadFromString;
//   4. the default the caller passes to Get.
// Nothing secret has a built-in value: the code holds no settings values at all.
//
// Secrets: IsSecret(key) is true for keys marked with MarkSecret and for keys whose name says so
// (contains "secret", "password", "passwd", "token", "credential" or "private", or a part between
// '.', '_' or '-' ends in "key": sdk_key, apiKey, access-key). Dump(), LogDump() and the warnings
// below never show a secret's value ("******" when set, "" when empty).
//
// Typed getters parse the text (blanks around it are ignored): GetInt a decimal 32-bit integer,
// GetFloat/GetDouble a decimal number ("1.5", "1e-3"), GetBool true/false/1/0/yes/no/on/off in
// any case. Text that does not parse logs a warning naming the key and returns the default.
// Shared() is the instance the game uses; tests may make their own. Main thread only.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/SettingsFile.h"

namespace platform {

class Settings {
  public:
    static Settings& Shared();
    // $QT_SETTINGS_FILE if set, else `dataDir`/settings.cfg (DefaultDataDir() when not given).
    static std::filesystem::path DefaultFile();
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataDir);
    static std::string EnvName(std::string_view key);

    // Replace the file layer. A missing file logs a warning; a malformed one logs an error naming
    // the file and line. Both return false and keep the values loaded before.
    bool LoadFile(const std::filesystem::path& file);
    bool LoadFromString(std::string_view text, std::string_view sourceName);
    // What a program does at start: loads DefaultFile(dataDir). Having no settings.cfg in the data
    // directory is normal (true, nothing logged); a $QT_SETTINGS_FILE that is missing is not.
    bool LoadStartupFile(const std::filesystem::path& dataDir);
    void Clear();  // drops file values, overrides and secret marks
    const std::string& LastError() const { return lastError_; }

    void Set(std::string_view key, std::string_view value);
    void Unset(std::string_view key);  // removes an override
    void SetUseEnvironment(bool on) { useEnv_ = on; }

    std::optional<std::string> Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key).has_value(); }
    std::string Get(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    double GetDouble(std::string_view key, double defaultValue = 0.0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    void MarkSecret(std::string_view key);
    bool IsSecret(std::string_view key) const;
    // The value as it may be shown: masked when secret; "" when unset.
    std::string Displayed(std::string_view key) const;

    // Keys from the file and overrides, sorted (environment-only values are not listed here).
    std::vector<std::string> Keys() const;
    // One "key = value" line per key (secrets masked), then "QT_NAME = value (environment)" for QT_
    // variables that match no listed key.
    std::string Dump() const;
    void LogDump() const;

  private:
    bool Fail(std::string message);
    void WarnUnparsed(std::string_view key, std::string_view what) const;

    SettingsMap file_;
    SettingsMap overrides_;
    std::set<std::string, std::less<>> secrets_;
    bool useEnv_ = true;
    std::string lastError_;
};

}  // namespace platform
