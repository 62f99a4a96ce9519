#pragma once
// The analytics stand-in: answers the dependency check with the status of the setting
// "analytics.stand_in.dependency" (available by default) and writes every event it is given while
// collection is on to the SDK event file.
#include <memory>

#include "platform/sdk/AnalyticsSdk.h"

namespace platform::sdk {

class AnalyticsSimulator final : public AnalyticsSdk {
  public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    bool collecting() const { return collecting_; }

  private:
    bool collecting_ = false;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace platform::sdk
