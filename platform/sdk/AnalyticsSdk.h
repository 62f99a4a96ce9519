#pragma once
// The analytics SDK as the game sees it: a dependency check before first use, a collection switch
// and named events with typed parameters. Completions come on the main thread, inside the frame
// loop, never inside the call that asked.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace platform::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);
// "available", "unavailable_missing", ... ; false when `text` names none.
bool ParseDependencyStatus(const std::string& text, DependencyStatus& out);

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class AnalyticsSdk {
  public:
    virtual ~AnalyticsSdk() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace platform::sdk
