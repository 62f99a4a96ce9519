/*
 * Writes attribution events and ad revenue to the SDK event file and derives a device id from the
 * device's identifier.
 */
#include "platform/sdk/sim/AttributionSimulator.h"

#include "platform/device/Device.h"
#include "platform/sdk/sim/SdkEventFile.h"

namespace platform::sdk {

void AttributionSimulator::SendEvent(const std::string& name) {
    SdkEventFile::Append("attribution", name);
}

void AttributionSimulator::LogAdRevenue(const std::string& network, int mediationNetwork, double revenue,
                                        const std::string& currency,
                                        const std::map<std::string, std::string>& extra) {
    nlohmann::ordered_json params = {{"network", network},
                                     {"mediationNetwork", mediationNetwork},
                                     {"revenue", revenue},
                                     {"currency", currency}};
    // Runs after the fixed fields, so an extra entry named "currency" would replace the one set
    // above.
    for (const auto& [k, v] : extra) params[k] = v;
    SdkEventFile::Append("attribution", "ad_revenue", std::move(params));
}

std::string AttributionSimulator::DeviceId() const {
    // At most 20 characters: the prefix and up to 16 of the identifier, a shorter one being used
    // whole.
    return "sim-" + Device::UniqueIdentifier().substr(0, 16);
}

}  // namespace platform::sdk
