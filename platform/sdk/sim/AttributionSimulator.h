#pragma once
// The attribution stand-in: writes every event and every ad revenue to the SDK event file; its
// device identifier is derived from the device's.
#include "platform/sdk/AttributionSdk.h"

namespace platform::sdk {

class AttributionSimulator final : public AttributionSdk {
  public:
    void SendEvent(const std::string& name) override;
    void LogAdRevenue(const std::string& network, int mediationNetwork, double revenue,
                      const std::string& currency, const std::map<std::string, std::string>& extra) override;
    std::string DeviceId() const override;
};

}  // namespace platform::sdk
