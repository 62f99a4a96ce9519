#pragma once
// The ad unit ids and the SDK key, read from settings (the user's settings over the defaults file
// shipped in content). A unit id is 16 lower-case hexadecimal digits; the SDK key is 86 letters,
// digits, '-' or '_'. A missing or malformed value is an error at start-up (logged, never shown in
// full) and reads as empty, which keeps that format off while the game plays on.
#include <string>
#include <string_view>
#include <vector>

namespace AdUnitIds {

inline constexpr std::string_view kSdkKey = "ads.sdk_key";
inline constexpr std::string_view kInterUnit = "ads.inter_unit";
inline constexpr std::string_view kRewardUnit = "ads.reward_unit";
inline constexpr std::string_view kBannerUnit = "ads.banner_unit";
inline constexpr std::string_view kAppOpenUnit = "ads.app_open_unit";
inline constexpr std::string_view kMrecUnit = "ads.mrec_unit";
// Backup ad units, tiers 1 to 3: "ads.backup.app_open_tier_1", "ads.backup.inter_tier_3", ...
std::string BackupAppOpenKey(int tier);
std::string BackupInterKey(int tier);
// Comma-separated: the SDK's emulator keyword and 32-hex-digit device hashes.
inline constexpr std::string_view kTestDevices = "ads.backup.test_devices";
inline constexpr std::string_view kEmulatorKeyword = "EMULATOR";

bool IsUnitId(std::string_view id);
bool IsSdkKey(std::string_view key);
bool IsTestDeviceId(std::string_view id);

// The value of `key` when it is a well-formed unit id; otherwise logs an error naming the key and
// returns "".
std::string UnitId(std::string_view key);
std::string SdkKey();
// The well-formed entries of kTestDevices; each bad one is logged and left out.
std::vector<std::string> TestDevices();

}  // namespace AdUnitIds
