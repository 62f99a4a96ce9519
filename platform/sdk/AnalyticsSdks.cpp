/*
 * Owns the process-wide analytics, remote-config and attribution SDKs. Each getter creates a
 * simulator if its slot is empty, and Install or Reset replaces what the slots hold.
 */
#include "platform/sdk/AnalyticsSdks.h"

#include "platform/sdk/sim/AnalyticsSimulator.h"
#include "platform/sdk/sim/AttributionSimulator.h"
#include "platform/sdk/sim/RemoteConfigSimulator.h"

namespace platform::sdk {

namespace {

struct Held {
    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<RemoteConfigSdk> remoteConfig;
    std::unique_ptr<AttributionSdk> attribution;
};

Held& State() {
    // Built on the first call, so it is ready even if another static initialiser asks for an SDK.
    static Held held;
    return held;
}

}  // namespace

AnalyticsSdk& AnalyticsSdks::Analytics() {
    auto& p = State().analytics;
    if (!p) p = std::make_unique<AnalyticsSimulator>();
    return *p;
}

RemoteConfigSdk& AnalyticsSdks::RemoteConfig() {
    auto& p = State().remoteConfig;
    if (!p) p = std::make_unique<RemoteConfigSimulator>();
    return *p;
}

AttributionSdk& AnalyticsSdks::Attribution() {
    auto& p = State().attribution;
    if (!p) p = std::make_unique<AttributionSimulator>();
    return *p;
}

// Replacing an SDK destroys the previous one, so references obtained earlier from Analytics()
// dangle.
void AnalyticsSdks::Install(std::unique_ptr<AnalyticsSdk> sdk) {
    State().analytics = std::move(sdk);
}
void AnalyticsSdks::Install(std::unique_ptr<RemoteConfigSdk> sdk) {
    State().remoteConfig = std::move(sdk);
}
void AnalyticsSdks::Install(std::unique_ptr<AttributionSdk> sdk) {
    State().attribution = std::move(sdk);
}

void AnalyticsSdks::Reset() {
    // Assigning an empty Held destroys all three SDKs at once, installed ones included.
    State() = {};
}

}  // namespace platform::sdk
