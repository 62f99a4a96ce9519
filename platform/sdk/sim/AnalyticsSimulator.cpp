/*
 * Answers the dependency check from a setting and appends events to the SDK event file. Collection
 * starts off, and events logged before it is enabled are lost, not queued. The short LogEvent
 * forwards to the long one with no parameters, so a single check covers both.
 */
#include "platform/sdk/sim/AnalyticsSimulator.h"

#include "platform/log/Debug.h"
#include "platform/sdk/sim/SdkEventFile.h"
#include "platform/sdk/sim/SimDelivery.h"
#include "platform/settings/Settings.h"

namespace platform::sdk {

void AnalyticsSimulator::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::string text = Settings::Shared().Get("analytics.stand_in.dependency", "available");
    DependencyStatus status = DependencyStatus::Available;
    if (!ParseDependencyStatus(text, status)) {
        Debug::LogWarning("Setting analytics.stand_in.dependency = \"" + text +
                          "\" is not a dependency status; answering unavailable_other");
        status = DependencyStatus::UnavailableOther;
    }
    // The status is captured by value, so changing the setting after this call does not alter the
    // answer.
    AnswerLater(alive_, [done = std::move(done), status] {
        if (done) done(status);
    });
}

void AnalyticsSimulator::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void AnalyticsSimulator::LogEvent(const std::string& name,
                                  const std::vector<AnalyticsParameter>& parameters) {
    // A real SDK drops what comes while collection is off.
    if (!collecting_) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value is stored in the type it holds, and a repeated name overwrites the earlier value.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    SdkEventFile::Append("analytics", name, std::move(params));
}

}  // namespace platform::sdk
