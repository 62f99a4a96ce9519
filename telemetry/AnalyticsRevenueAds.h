#pragma once
// An ad-revenue reporter for the analytics SDK: every impression at once, and the revenue summed per
// format until it reaches MIN_REVENUE_TO_SEND or a day has passed since that format's last report.
// Nothing in the game calls it; it is kept for the revenue dashboards.
#include <string>

class AnalyticsRevenueAds {
  public:
    enum class AdFormat { interstitial, video_rewarded };

    struct ImpressionData {
        std::string CountryCode;
        std::string NetworkName;
        std::string AdUnitIdentifier;
        std::string Placement;
        double Revenue = 0;
        std::string AdFormat;
    };

    static constexpr int MAX_DAY_SEND_REVENUE = 1;
    // Single precision, as stored: 0.100000001...
    static constexpr float MIN_REVENUE_TO_SEND = 0.1f;

    static inline std::string AttributionID;
    static inline std::string AnalyticsID;  // never filled

    // Reads the attribution SDK's device identifier into AttributionID.
    static void Init();
    // Only once analytics is ready: the real-time event, then the threshold one.
    static void SendEvent(const ImpressionData& data, AdFormat type);
    static void SendEventRealtime(const ImpressionData& data);
    static void SendEventThreshold(const ImpressionData& data, AdFormat type);

    static const char* Name(AdFormat type);  // "interstitial", "video_rewarded": the key suffix
    static float GetRevenueCache(AdFormat type);
    static void SetRevenueCache(AdFormat type, float value);
    // When the format's revenue was last reported; now when it never was.
    static std::string GetTimeLogin(AdFormat type);
    static void SetTimeLogin(AdFormat type, const std::string& value);
    // Whether at least `maxDays` days (fractional) passed from the midnight that starts the day of
    // `stringTimeCheck` to now. Empty text: false. Text that does not read as a time: true.
    static bool CheckConditionDay(const std::string& stringTimeCheck, int maxDays);
};
