/*
 * Reads the ad ids from the settings and lets through just those whose length and characters fit.
 * A reader logs a bad value and then returns an empty string or leaves the entry out, so callers
 * need only test for empty and don't meet a malformed id. The readers use the same format checks
 * that are offered to callers on their own.
 */
#include "ads/AdUnitIds.h"

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/SdkSettings.h"

namespace AdUnitIds {
namespace {

// The length is compared first, so an empty or overlong string fails before its characters are
// looked at.
bool AllOf(std::string_view s, size_t length, bool (*ok)(char)) {
    return s.size() == length && std::all_of(s.begin(), s.end(), ok);
}

// Ranges spelled out, rather than a library call, keep the answer independent of the locale.
bool LowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool AnyHex(char c) {
    return LowerHex(c) || (c >= 'A' && c <= 'F');
}

bool KeyChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

std::string Trimmed(std::string s) {
    const size_t a = s.find_first_not_of(" \t");
    // A blank string has no first character to cut from, and substr would throw on npos.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

std::string BackupAppOpenKey(int tier) {
    return "ads.backup.app_open_tier_" + std::to_string(tier);
}

std::string BackupInterKey(int tier) {
    return "ads.backup.inter_tier_" + std::to_string(tier);
}

bool IsUnitId(std::string_view id) {
    return AllOf(id, 16, LowerHex);
}

bool IsSdkKey(std::string_view key) {
    return AllOf(key, 86, KeyChar);
}

bool IsTestDeviceId(std::string_view id) {
    return id == kEmulatorKeyword || AllOf(id, 32, AnyHex);
}

std::string UnitId(std::string_view key) {
    auto value = platform::sdk::SdkSettings::Find(key);
    if (!value || value->empty()) {
        platform::Debug::LogError("Ad unit id " + std::string(key) + " is not set; that ad stays off");
        return {};
    }
    if (!IsUnitId(*value)) {
        platform::Debug::LogError("Ad unit id " + std::string(key) + " (" + platform::sdk::MaskId(*value) +
                                  ") is not 16 lower-case hexadecimal digits; that ad stays off");
        return {};
    }
    return *value;
}

std::string SdkKey() {
    auto value = platform::sdk::SdkSettings::Find(kSdkKey);
    if (!value || value->empty()) {
        platform::Debug::LogError("Setting " + std::string(kSdkKey) + " is not set; mediation ads stay off");
        return {};
    }
    if (!IsSdkKey(*value)) {
        platform::Debug::LogError("Setting " + std::string(kSdkKey) +
                                  " is not 86 letters, digits, '-' or '_'; mediation ads stay off");
        return {};
    }
    return *value;
}

std::vector<std::string> TestDevices() {
    std::vector<std::string> out;
    const std::string list = platform::sdk::SdkSettings::Get(kTestDevices);
    size_t start = 0;
    // start may equal size(), after a trailing comma or with an empty list; substr accepts that
    // and gives an empty piece, which is dropped without a log line. For "EMULATOR, xyz" (13
    // characters) the comma is at 8, so the first piece is taken; the second starts at 9, trims to
    // "xyz" and is refused; start becomes 14 and the loop ends.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string id = Trimmed(list.substr(start, comma - start));
        if (IsTestDeviceId(id))
            out.push_back(id);
        else if (!id.empty())
            platform::Debug::LogError("Setting " + std::string(kTestDevices) +
                                      " holds a malformed device id (" + platform::sdk::MaskId(id) +
                                      "); left out");
        start = comma + 1;
    }
    return out;
}

}  // namespace AdUnitIds
