/*
 * Passes ad revenue to the attribution SDK and turns chosen counts into event names. The inter,
 * reward and level calls keep no state, so the same count given twice sends its event twice. Only
 * the session count is kept here, in PlayerPrefs.
 */
#include "telemetry/AttributionTracking.h"

#include <algorithm>
#include <initializer_list>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsSdks.h"

namespace {

using platform::sdk::AnalyticsSdks;
using platform::sdk::AttributionSdk;

// Matches exact values, not thresholds: with 5 in the list, a count that jumps from 4 to 6 never
// sends the event for 5.
void Milestone(const char* prefix, int n, std::initializer_list<int> sentFor) {
    if (std::find(sentFor.begin(), sentFor.end(), n) == sentFor.end()) return;
    AnalyticsSdks::Attribution().SendEvent(prefix + std::to_string(n));
}

}  // namespace

void AttributionTracking::LogAdRevenue(const std::string& adNetwork, const std::string& mediationNetwork,
                                       double eventRevenue, const std::string& revenueCurrency,
                                       const std::string& AdFormat) {
    // The comparison is exact and case-sensitive, so "max" gets the backup code.
    int code = mediationNetwork == "MAX" ? AttributionSdk::kMediationSdkCode : AttributionSdk::kBackupSdkCode;
    AnalyticsSdks::Attribution().LogAdRevenue(adNetwork, code, eventRevenue, revenueCurrency,
                                              {{"ad_type", AdFormat}});
    platform::Debug::Log("Attribution ad revenue: " + adNetwork + " via " + mediationNetwork + " " +
                         std::to_string(eventRevenue) + " " + revenueCurrency + " " + AdFormat);
}

void AttributionTracking::LogInter(int count) {
    Milestone("af_inters_", count, {3, 5, 10, 15, 20, 30, 40, 50});
}

void AttributionTracking::LogRewardAds(int count) {
    Milestone("af_rv_", count, {1, 3, 5, 10, 15, 20, 30, 40, 50});
}

void AttributionTracking::LogPassLevel(int level) {
    Milestone("af_pass_level_", level, {1, 3, 4, 5, 10, 20});
}

void AttributionTracking::LogSessionStart() {
    // A missing count reads as 0, so the first session is 1 and sends "af_session_start_1".
    // Sessions 6 to 9, and those after 10, are counted but send nothing.
    int n = platform::PlayerPrefs::GetInt("SessionStartCount", 0) + 1;
    platform::PlayerPrefs::SetInt("SessionStartCount", n);
    platform::Debug::Log("LOG SESSION: " + std::to_string(n));
    Milestone("af_session_start_", n, {1, 2, 3, 4, 5, 10});
}
