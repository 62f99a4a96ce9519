#pragma once
// The analytics, remote-config and attribution SDKs the game reaches. On this machine they are the
// stand-ins of platform/sdk/sim, made from the settings on first use; a test or a tool may install
// its own. Main thread only.
//
// Stand-in settings:
//   analytics.stand_in.dependency        available (default), unavailable_missing, unavailable_other, ...
//   remote_config.stand_in.fetch         completed (default), failed, throttled, pending, canceled
//   remote_config.stand_in.throttle_seconds  how long a throttled fetch blocks (default 3600)
//   remote_config.stand_in.values        what the service holds, "showInterEndGame=false,other=true"
//   sdk.events_file                      where every event goes as a JSON line (SdkEventFile.h)
#include <memory>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace platform::sdk {

class AnalyticsSdks {
  public:
    static AnalyticsSdk& Analytics();
    static RemoteConfigSdk& RemoteConfig();
    static AttributionSdk& Attribution();

    // Puts `sdk` in place of the current one (nullptr: back to a stand-in on next use).
    static void Install(std::unique_ptr<AnalyticsSdk> sdk);
    static void Install(std::unique_ptr<RemoteConfigSdk> sdk);
    static void Install(std::unique_ptr<AttributionSdk> sdk);
    // The next use makes fresh stand-ins from the settings as they are then.
    static void Reset();
};

}  // namespace platform::sdk
