/*
 * Reports an ad impression twice over: at once with its own revenue, and as part of a running sum
 * per format. SendEvent drives both and does nothing until analytics is ready, so revenue seen
 * before that is not added to the sum either. The sum and the time of the last threshold report
 * are kept in PlayerPrefs under keys that end in the format's name.
 */
#include "telemetry/AnalyticsRevenueAds.h"

#include <exception>
#include <vector>

#include "core/DateTime.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsSdks.h"
#include "telemetry/Analytics_Service.h"

namespace {

using platform::sdk::AnalyticsParameter;

// The value is passed apart from the impression because the threshold event sends the sum; its
// other parameters then describe only the impression that triggered it.
std::vector<AnalyticsParameter> Parameters(const AnalyticsRevenueAds::ImpressionData& d, double value) {
    return {{"ad_platform", std::string("applovin")},
            {"ad_source", d.NetworkName},
            {"ad_unit_name", d.AdUnitIdentifier},
            {"currency", std::string("USD")},
            {"value", value},
            {"placement", d.Placement},
            {"country_code", d.CountryCode},
            {"ad_format", d.AdFormat}};
}

std::string CacheKey(AnalyticsRevenueAds::AdFormat type) {
    return std::string("revenueAd") + AnalyticsRevenueAds::Name(type);
}

std::string TimeKey(AnalyticsRevenueAds::AdFormat type) {
    return std::string("time_login_check_rev") + AnalyticsRevenueAds::Name(type);
}

}  // namespace

// These names are part of the stored keys, so changing one abandons the sum and time saved under
// the old key.
const char* AnalyticsRevenueAds::Name(AdFormat type) {
    return type == AdFormat::video_rewarded ? "video_rewarded" : "interstitial";
}

// A failure is only logged, and AttributionID keeps the value it had.
void AnalyticsRevenueAds::Init() {
    try {
        AttributionID = platform::sdk::AnalyticsSdks::Attribution().DeviceId();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("Attribution device id unavailable: ") + e.what());
    }
}

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat type) {
    if (!Analytics_Service::IsReady()) return;
    SendEventRealtime(data);
    SendEventThreshold(data, type);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data) {
    Analytics_Service::LogEvent("ad_impression_mediation", Parameters(data, data.Revenue));
}

void AnalyticsRevenueAds::SendEventThreshold(const ImpressionData& data, AdFormat type) {
    double sum = GetRevenueCache(type) + data.Revenue;
    // Either condition is enough to report. With less than a day passed, 0.04 + 0.05 = 0.09 is
    // only stored; a further 0.02 makes 0.11, which is sent and the sum restarts at 0.
    if (!CheckConditionDay(GetTimeLogin(type), MAX_DAY_SEND_REVENUE) && !(sum >= MIN_REVENUE_TO_SEND)) {
        SetRevenueCache(type, static_cast<float>(sum));
        return;
    }
    Analytics_Service::LogEvent("ad_impression_threshold", Parameters(data, sum));
    SetRevenueCache(type, 0);
    SetTimeLogin(type, DateTime::Now().ToIsoString());
}

float AnalyticsRevenueAds::GetRevenueCache(AdFormat type) {
    return platform::PlayerPrefs::GetFloat(CacheKey(type), 0);
}

void AnalyticsRevenueAds::SetRevenueCache(AdFormat type, float value) {
    platform::PlayerPrefs::SetFloat(CacheKey(type), value);
}

std::string AnalyticsRevenueAds::GetTimeLogin(AdFormat type) {
    return platform::PlayerPrefs::GetString(TimeKey(type), DateTime::Now().ToIsoString());
}

void AnalyticsRevenueAds::SetTimeLogin(AdFormat type, const std::string& value) {
    platform::PlayerPrefs::SetString(TimeKey(type), value);
}

// Counting starts at midnight, so a report at 18:00 is a day old by 00:00: at 06:00 the next
// morning this gives 1.25 days, though 12 hours have passed.
bool AnalyticsRevenueAds::CheckConditionDay(const std::string& stringTimeCheck, int maxDays) {
    if (stringTimeCheck.empty()) return false;
    auto when = DateTime::ParseIso(stringTimeCheck);
    // An unreadable time counts as due; the report that follows overwrites it with a valid one.
    if (!when) return true;
    int64_t midnight = when->ticks - when->ticks % DateTime::TicksPerDay;
    double days = static_cast<double>(DateTime::Now().ticks - midnight) / DateTime::TicksPerDay;
    return days >= maxDays;
}
