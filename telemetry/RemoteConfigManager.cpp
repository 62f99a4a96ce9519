/*
 * Keeps one record in memory and mirrors it to the preference store. A read tries memory first,
 * then the stored text through ParseRemoteConfig, then the defaults; the overload taking a record
 * replaces both copies. The returned reference points into the held record, so Forget() ends its
 * validity.
 */
#include "telemetry/RemoteConfigManager.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

namespace ZRNetWork {

namespace {

void Store(const RemoteConfigData& record) {
    platform::PlayerPrefs::SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, record.ToJson());
}

// Puts "; " only between parts: "a" and "b" give "a; b".
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

const RemoteConfigData& RemoteConfigManager::Config() {
    if (_remoteConfigData) return *_remoteConfigData;
    if (platform::PlayerPrefs::HasKey(REMOTE_CONFIG_KEY)) {
        std::string stored = platform::PlayerPrefs::GetString(REMOTE_CONFIG_KEY);
        RemoteConfigParse parsed = ParseRemoteConfig(stored);
        if (parsed.ok) {
            if (!parsed.ignored.empty())
                platform::Debug::LogWarning("Stored remote config: kept defaults for " +
                                            Joined(parsed.ignored));
            // The repaired record is not written back, so the same warning returns after the next
            // launch until a new record is stored.
            _remoteConfigData = std::move(parsed.record);
            return *_remoteConfigData;
        }
        platform::Debug::LogError("Stored remote config \"" + std::string(REMOTE_CONFIG_KEY) +
                                  "\" is unreadable (" + parsed.error + "); kept aside as \"" +
                                  std::string(BROKEN_COPY_KEY) + "\", using the defaults");
        // Must come before Store() below, which overwrites the unreadable text with the defaults.
        platform::PlayerPrefs::SetString(BROKEN_COPY_KEY, stored);
    }
    _remoteConfigData = RemoteConfigData{};
    Store(*_remoteConfigData);
    return *_remoteConfigData;
}

void RemoteConfigManager::Config(RemoteConfigData record) {
    _remoteConfigData = std::move(record);
    Store(*_remoteConfigData);
}

}  // namespace ZRNetWork
