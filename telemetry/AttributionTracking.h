#pragma once
// What the game tells the attribution SDK: milestone events (no values) and ad revenue.
#include <string>

class AttributionTracking {
  public:
    // Network, mediation ("MAX" is the mediation SDK, anything else the backup SDK), revenue,
    // currency and the ad format, sent as the extra parameter "ad_type".
    static void LogAdRevenue(const std::string& adNetwork, const std::string& mediationNetwork,
                             double eventRevenue, const std::string& revenueCurrency,
                             const std::string& AdFormat);
    // "af_inters_<count>" for 3, 5, 10, 15, 20, 30, 40 and 50.
    static void LogInter(int count);
    // "af_rv_<count>" for 1, 3, 5, 10, 15, 20, 30, 40 and 50.
    static void LogRewardAds(int count);
    // "af_pass_level_<level>" for 1, 3, 4, 5, 10 and 20.
    static void LogPassLevel(int level);
    // Counts the session in "SessionStartCount"; "af_session_start_<n>" for n = 1 to 5 and 10.
    static void LogSessionStart();
};
