#pragma once
// What the ad services hand to analytics and attribution: paid impressions and analytics events.
// The analytics SDKs plug in behind these calls; until they do, each report is recorded and
// logged, so tests and the run report can see what would have gone out.
#include <string>
#include <vector>

struct AdReport {
    std::string kind;  // "revenue" or "event"
    std::string name;  // event name, or the revenue's ad format ("INTER", "APPOPEN", ...)
    std::string adNetwork;
    std::string mediationNetwork;  // "MAX" for the mediation SDK, "ADMOB" for the backup SDK
    double revenue = 0;
    std::string currency;

    bool operator==(const AdReport&) const = default;
};

namespace AdReports {

// The attribution side of an impression (every one, mediation and backup alike).
void LogAdRevenue(const std::string& adNetwork, const std::string& mediationNetwork, double revenue,
                  const std::string& currency, const std::string& adFormat);
// A named analytics event without parameters.
void LogEvent(const std::string& name);

const std::vector<AdReport>& Recorded();
void Clear();

}  // namespace AdReports
