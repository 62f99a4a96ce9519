#pragma once
// The remote-config stand-in. The setting "remote_config.stand_in.fetch" decides how a fetch ends:
//
//   completed (default)  task completed, last fetch success; the service's values are fetched
//   failed               task faulted, last fetch failure (an error)
//   throttled            task faulted, last fetch failure (throttled until now + throttle_seconds)
//   pending              task completed, last fetch still pending
//   canceled             task canceled
//
// The service's values come from "remote_config.stand_in.values" ("key=true,other=false").
// Activated values are kept in the preference store, as the real SDK keeps them across launches.
#include <map>
#include <memory>

#include "platform/sdk/RemoteConfigSdk.h"

namespace platform::sdk {

class RemoteConfigSimulator final : public RemoteConfigSdk {
  public:
    static constexpr const char* kActiveKey = "sdk.remote_config.active";

    RemoteConfigSimulator();

    void SetDefaultsAsync(std::map<std::string, bool> defaults,
                          std::function<void(TaskStatus)> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) override;
    ConfigInfo Info() const override { return info_; }
    void ActivateAsync(std::function<void(bool)> done) override;
    bool GetBoolean(const std::string& key) const override;

  private:
    std::map<std::string, bool> defaults_, fetched_, active_;
    bool fetchedFresh_ = false;
    ConfigInfo info_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace platform::sdk
