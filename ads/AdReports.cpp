/*
 * Keeps ad revenue and named events as records in one process-wide list, in the order they were
 * reported, and echoes revenue to the debug log as well.
 */
#include "ads/AdReports.h"

#include "platform/log/Debug.h"

namespace AdReports {
namespace {

std::vector<AdReport>& Log() {
    static std::vector<AdReport> log;
    return log;
}

}  // namespace

void LogAdRevenue(const std::string& adNetwork, const std::string& mediationNetwork, double revenue,
                  const std::string& currency, const std::string& adFormat) {
    Log().push_back({"revenue", adFormat, adNetwork, mediationNetwork, revenue, currency});
    platform::Debug::Log("Ad revenue " + adFormat + " " + adNetwork + " (" + mediationNetwork +
                         "): " + std::to_string(revenue) + " " + currency);
}

void LogEvent(const std::string& name) {
    Log().push_back({"event", name, {}, {}, 0, {}});
}

// Hands out the live list, not a copy: later reports and Clear() show through it.
const std::vector<AdReport>& Recorded() {
    return Log();
}

void Clear() {
    Log().clear();
}

}  // namespace AdReports
