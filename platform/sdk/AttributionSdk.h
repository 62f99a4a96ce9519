#pragma once
// The attribution SDK as the game sees it: named events without values, ad revenue with the
// mediation network's code and extra text parameters, and the SDK's own device identifier.
#include <map>
#include <string>

namespace platform::sdk {

class AttributionSdk {
  public:
    // The SDK's codes for the networks that mediated an impression: the ad mediation SDK, and the
    // backup ad SDK (and anything else).
    static constexpr int kMediationSdkCode = 3;
    static constexpr int kBackupSdkCode = 1;

    virtual ~AttributionSdk() = default;

    virtual void SendEvent(const std::string& name) = 0;
    virtual void LogAdRevenue(const std::string& network, int mediationNetwork, double revenue,
                              const std::string& currency,
                              const std::map<std::string, std::string>& extra) = 0;
    virtual std::string DeviceId() const = 0;
};

}  // namespace platform::sdk
