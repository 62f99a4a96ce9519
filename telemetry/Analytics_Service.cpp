/*
 * Brings up analytics and remote configuration as a chain of callbacks: dependency check, fetch,
 * activation, then reading the one setting. Each callback holds a Ref instead of this and gives up
 * if the component is gone by the time it runs. The static calls go through current, so events
 * pass only while that instance exists and its dependency check has succeeded.
 */
#include "telemetry/Analytics_Service.h"

#include <chrono>
#include <ctime>

#include "platform/sdk/AnalyticsSdks.h"

using platform::sdk::AnalyticsSdks;
using platform::sdk::LastFetchStatus;
using platform::sdk::TaskStatus;

namespace {

// Names the setting both for the default and for the read, which must agree for the default to
// apply.
constexpr const char* kSetting = "showInterEndGame";

std::string LocalText(std::chrono::system_clock::time_point t) {
    std::time_t c = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&c, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

}  // namespace

// Returns straight after the destroy, so a duplicate never replaces current. A second call on the
// winning instance passes the test and just sets current again.
void Analytics_Service::Awake() {
    if (current && current.Get() != this) {
        platform::DestroyImmediate(&gameObject());
        return;
    }
    current = this;
}

void Analytics_Service::Start() {
    platform::Ref<Analytics_Service> self = this;
    AnalyticsSdks::Analytics().CheckAndFixDependenciesAsync([self](platform::sdk::DependencyStatus status) {
        Analytics_Service* me = self.Get();
        if (!me) return;
        if (status != platform::sdk::DependencyStatus::Available) {
            platform::Debug::LogError(std::string("Could not resolve all analytics dependencies: ") +
                                      platform::sdk::ToString(status));
            return;
        }
        AnalyticsSdks::Analytics().SetAnalyticsCollectionEnabled(true);
        me->FetchRemoteSetting();
        // Set without regard to the fetch's result: a failed fetch does not hold back events.
        me->isInitAnalytics = true;
    });
}

void Analytics_Service::FetchRemoteSetting() {
    auto& config = AnalyticsSdks::RemoteConfig();
    // The default equals the initial value of showInterEndGame, so reading it before any value has
    // been fetched changes nothing. No callback is given, as nothing here waits for the defaults.
    config.SetDefaultsAsync({{kSetting, true}}, nullptr);
    platform::Debug::Log("Fetching data...");
    platform::Ref<Analytics_Service> self = this;
    config.FetchAsync(std::chrono::seconds(0), [self](TaskStatus task) {
        if (Analytics_Service* me = self.Get()) me->OnFetched(task);
    });
}

// The task's status only chooses the log line. What happens next depends on the last fetch status
// recorded by the SDK, read separately below.
void Analytics_Service::OnFetched(TaskStatus task) {
    if (task == TaskStatus::Canceled)
        platform::Debug::Log("Fetch canceled.");
    else if (task == TaskStatus::Faulted)
        platform::Debug::Log("Fetch encountered an error.");
    else
        platform::Debug::Log("Fetch completed successfully!");

    auto& config = AnalyticsSdks::RemoteConfig();
    platform::sdk::ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            platform::Ref<Analytics_Service> self = this;
            // Fetched values must be activated before they are read, hence the read inside the
            // callback. Its bool is ignored, so the setting is read whatever activation reports.
            config.ActivateAsync([self](bool) {
                if (Analytics_Service* me = self.Get()) me->ReadSetting();
            });
            return;
        }
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == platform::sdk::FetchFailureReason::Throttled)
                platform::Debug::Log("Fetch throttled until " + LocalText(info.throttledEndTime));
            else
                platform::Debug::Log("Fetch failed for unknown reason");
            // Still read after a failed fetch, and likewise while one is pending: the setting then
            // takes whatever value the SDK holds at that moment.
            ReadSetting();
            return;
        case LastFetchStatus::Pending:
            platform::Debug::Log("Latest Fetch call still pending.");
            ReadSetting();
            return;
    }
}

void Analytics_Service::ReadSetting() {
    showInterEndGame = AnalyticsSdks::RemoteConfig().GetBoolean(kSetting);
}

bool Analytics_Service::IsReady() {
    const Analytics_Service* a = current.Get();
    return a && a->isInitAnalytics;
}

// Checks readiness itself, so callers need not; an event that comes too early is lost without a
// log line.
void Analytics_Service::LogEvent(const std::string& name,
                                 const std::vector<platform::sdk::AnalyticsParameter>& parameters) {
    if (!IsReady()) return;
    if (parameters.empty())
        AnalyticsSdks::Analytics().LogEvent(name);
    else
        AnalyticsSdks::Analytics().LogEvent(name, parameters);
}
