#pragma once
// Holds the current remote configuration record and its persisted copy.
//
//   const ZRNetWork::DataRemote& d = ZRNetWork::RemoteConfigManager::Config().data;
//   int every = d.Ads_IndexShowAds;
//
// The first read takes the copy kept in the preference store under REMOTE_CONFIG_KEY (the last
// downloaded record), or on a first launch the defaults, which it stores at once. A stored copy that
// does not parse is kept aside under BROKEN_COPY_KEY with an error line and the defaults are used.
// Main thread only.
#include <optional>
#include <string_view>

#include "telemetry/RemoteConfigData.h"

namespace ZRNetWork {

class RemoteConfigManager {
  public:
    static constexpr std::string_view REMOTE_CONFIG_KEY = "sc_remote_config";
    static constexpr std::string_view BROKEN_COPY_KEY = "sc_remote_config_unreadable";

    static const RemoteConfigData& Config();
    // Holds `record` and stores its JSON.
    static void Config(RemoteConfigData record);

    // Forgets the record held in memory, as a new launch would (the stored copy stays).
    static void Forget() { _remoteConfigData.reset(); }

  private:
    static inline std::optional<RemoteConfigData> _remoteConfigData;
};

}  // namespace ZRNetWork
