/*
 * Answers string-keyed settings from three layers: an override from Set beats an environment
 * variable, and that beats the loaded file. The typed getters go through Find, parse the text and
 * fall back to the caller's default with a warning when it does not parse. Loading parses into a
 * fresh map and moves it in only on success, so a failed load keeps the former values. Displayed
 * and Dump mask values whose names count as secret.
 */
#include "platform/settings/Settings.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "platform/locale/AsciiCase.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDir.h"

extern char** environ;

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Besides the listed words, a part between '.', '_' or '-' that ends in "key" counts:
// "ads.sdk_key" and "apikey" match, "keyboard.layout" does not.
bool NameLooksSecret(std::string_view name) {
    const std::string lower = AsciiLowerCopy(name);
    for (const char* word : {"secret", "password", "passwd", "token", "credential", "private"})
        if (lower.find(word) != std::string::npos) return true;
    size_t start = 0;
    while (start <= lower.size()) {
        size_t end = lower.find_first_of("._-", start);
        if (end == std::string::npos) end = lower.size();
        const std::string_view part = std::string_view(lower).substr(start, end - start);
        if (part.size() >= 3 && part.substr(part.size() - 3) == "key") return true;
        start = end + 1;
    }
    return false;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    // from_chars refuses a leading '+', so one is taken off first. Leftover text or a value out of
    // range fails: neither "3.5" nor "2147483648" is accepted for a 32-bit int.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr const char* kMask = "******";
constexpr size_t kSettingsFileCap = size_t{1} << 20;

}  // namespace

Settings& Settings::Shared() {
    static Settings instance;
    return instance;
}

std::filesystem::path Settings::DefaultFile() {
    return DefaultFile(DefaultDataDir());
}

std::filesystem::path Settings::DefaultFile(const std::filesystem::path& dataDir) {
    if (const char* f = std::getenv("QT_SETTINGS_FILE"); f && *f) return f;
    return dataDir / "settings.cfg";
}

// "ads.sim.fill" becomes "QT_ADS_SIM_FILL". Dots and dashes both turn into underscores, so "a.b",
// "a-b" and "a_b" share one variable and the name cannot be turned back into its key.
std::string Settings::EnvName(std::string_view key) {
    std::string name = "QT_";
    for (char c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '.' || c == '-') c = '_';
        name.push_back(c);
    }
    return name;
}

bool Settings::Fail(std::string message) {
    lastError_ = std::move(message);
    Debug::LogError("Settings: " + lastError_);
    return false;
}

bool Settings::LoadFile(const std::filesystem::path& file) {
    std::string text, error;
    switch (ReadWholeFile(file, text, error, kSettingsFileCap)) {
        case ReadResult::Missing:
            lastError_ = file.string() + ": no such file";
            Debug::LogWarning("Settings: " + lastError_ + "; using environment and defaults");
            return false;
        case ReadResult::Failed:
        case ReadResult::TooLarge:
            return Fail(error);
        case ReadResult::Ok:
            break;
    }
    return LoadFromString(text, file.string());
}

bool Settings::LoadStartupFile(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = DefaultFile(dataDir);
    std::error_code ec;
    const bool chosen = std::getenv("QT_SETTINGS_FILE") && *std::getenv("QT_SETTINGS_FILE");
    // Having no default file is a normal start, but a file named in QT_SETTINGS_FILE goes to
    // LoadFile even when missing, so its absence is reported. symlink_status looks at the link
    // itself, so a dangling link is reported there too.
    if (!chosen && !std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    return LoadFile(file);
}

bool Settings::LoadFromString(std::string_view text, std::string_view sourceName) {
    SettingsMap parsed;
    std::string error;
    if (!ParseSettings(text, sourceName, parsed, error)) return Fail(error);
    file_ = std::move(parsed);
    lastError_.clear();
    return true;
}

// useEnv_ is not touched, so environment variables can still answer afterwards; secret marks are
// lost and must be set again.
void Settings::Clear() {
    file_.clear();
    overrides_.clear();
    secrets_.clear();
    lastError_.clear();
}

void Settings::Set(std::string_view key, std::string_view value) {
    overrides_[std::string(key)] = value;
}
// Removes only the override, so an environment or file value under the same key shows again.
void Settings::Unset(std::string_view key) {
    if (auto it = overrides_.find(key); it != overrides_.end()) overrides_.erase(it);
}

std::optional<std::string> Settings::Find(std::string_view key) const {
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    // A variable set to nothing still counts: getenv returns an empty string, not null, and that
    // hides the file's value.
    if (useEnv_)
        if (const char* v = std::getenv(EnvName(key).c_str())) return std::string(v);
    if (auto it = file_.find(key); it != file_.end()) return it->second;
    return std::nullopt;
}

// The default stands in only for a key that is unset; a key set to empty text gives back the empty
// text.
std::string Settings::Get(std::string_view key, std::string_view defaultValue) const {
    auto v = Find(key);
    return v ? *v : std::string(defaultValue);
}

void Settings::WarnUnparsed(std::string_view key, std::string_view what) const {
    // Shows the value through Displayed so that a mistyped secret stays out of the log.
    Debug::LogWarning("Settings: \"" + std::string(key) + "\" = \"" + Displayed(key) + "\" is not " +
                      std::string(what) + "; using the default");
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    auto v = Find(key);
    if (!v) return defaultValue;
    int out = 0;
    if (ParseNumber(*v, out)) return out;
    WarnUnparsed(key, "an integer");
    return defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    auto v = Find(key);
    if (!v) return defaultValue;
    float out = 0;
    if (ParseNumber(*v, out)) return out;
    WarnUnparsed(key, "a number");
    return defaultValue;
}

double Settings::GetDouble(std::string_view key, double defaultValue) const {
    auto v = Find(key);
    if (!v) return defaultValue;
    double out = 0;
    if (ParseNumber(*v, out)) return out;
    WarnUnparsed(key, "a number");
    return defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
    auto v = Find(key);
    if (!v) return defaultValue;
    const std::string s = AsciiLowerCopy(Trim(*v));
    if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
    if (s == "0" || s == "false" || s == "no" || s == "off") return false;
    WarnUnparsed(key, "a boolean");
    return defaultValue;
}

void Settings::MarkSecret(std::string_view key) {
    secrets_.emplace(key);
}

bool Settings::IsSecret(std::string_view key) const {
    if (secrets_.count(key) || NameLooksSecret(key)) return true;
    // An environment name of a marked key ("QT_ADS_SDK") is as secret as the key.
    for (const std::string& s : secrets_)
        if (EnvName(s) == key) return true;
    return false;
}

std::string Settings::Displayed(std::string_view key) const {
    const std::string v = Get(key);
    // An empty secret is shown as empty, which tells the reader that no value is there; the mask
    // has one fixed length and does not give the real one away.
    return IsSecret(key) && !v.empty() ? kMask : v;
}

// Sorted and without duplicates. Names set only in the environment are absent, as a variable
// cannot be mapped back to one key; Dump lists those apart.
std::vector<std::string> Settings::Keys() const {
    std::set<std::string> keys;
    for (const auto& [k, v] : file_) keys.insert(k);
    for (const auto& [k, v] : overrides_) keys.insert(k);
    return {keys.begin(), keys.end()};
}

std::string Settings::Dump() const {
    std::string out;
    std::set<std::string> listedEnv;
    for (const std::string& key : Keys()) {
        out += key + " = " + Displayed(key) + "\n";
        // Names of listed keys are kept so the environment pass below does not print them again:
        // Displayed has already given the value in force.
        listedEnv.insert(EnvName(key));
    }
    if (!useEnv_) return out;
    std::set<std::string> extra;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        if (entry.rfind("QT_", 0) != 0) continue;
        const size_t eq = entry.find('=');
        const std::string name(entry.substr(0, eq));
        if (!listedEnv.count(name)) extra.insert(name);
    }
    for (const std::string& name : extra) {
        const char* v = std::getenv(name.c_str());
        const std::string value = v ? v : "";
        out += name + " = " + (IsSecret(name) && !value.empty() ? kMask : value) + " (environment)\n";
    }
    return out;
}

void Settings::LogDump() const {
    std::istringstream lines(Dump());
    Debug::Log("Settings:");
    // Dump is one string; each of its lines becomes a log entry of its own.
    for (std::string line; std::getline(lines, line);) Debug::Log("  " + line);
}

}  // namespace platform
