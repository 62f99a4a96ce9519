#pragma once
// The telemetry client's facade: the launch's device identity (platform, version, country), the
// sends of the play reports, the device announcement and the remote configuration request.
//
// Readers of the remote configuration subscribe to OnCallback and read
// RemoteConfigManager::Config() again when it is raised:
//   sub_ = ZRNetWork::NetManager::OnCallback.Subscribe([this] { GetConfig(); });
//   ZRNetWork::NetManager::OnCallback.Unsubscribe(sub_);
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "core/RoundEvent.h"
#include "platform/net/HttpTypes.h"

namespace ZRNetWork {

class CSMessage;

class NetManager {
  public:
    // Raised once each time a downloaded remote configuration record has been stored.
    static inline RoundEvent<> OnCallback;
    // Nothing raises it; kept for the service's gift codes.
    static inline RoundEvent<> OnCallbackGiftCode;

    std::string uri;  // the telemetry endpoint, API key included: never log it whole
    std::string platform = "PC";
    std::string version = "1.0";
    std::string country = "EN";

    // Created on first use.
    static NetManager& Instance();
    // Forgets the shared instance; the next Instance() starts from the defaults.
    static void Destroy();

    // Stores the endpoint, fixes the identity, then announces the device and asks for the remote
    // configuration, in that order.
    void Start(const std::string& uri);
    void SendNotifyUser();
    // `keyValue` may be empty.
    void LoadRemoteConfig(const std::string& keyValue);

    // To the telemetry endpoint, without the access key.
    void Send(const CSMessage& message);
    // To `url`, with the access key when `isRequired`; the second reports success to `callbackSuccess`.
    void Send(const std::string& url, bool isRequired, const CSMessage& message);
    void Send(const std::string& url, bool isRequired, const CSMessage& message,
              std::function<void(const platform::HttpResult&)> callbackSuccess);

    // The remote configuration answers. A body that is empty or lacks the text "data" is ignored.
    void CallbackSuccess(const platform::HttpResult& request);
    void CallbackFail(const platform::HttpResult& request);

  private:
    static inline std::unique_ptr<NetManager> instance_;
};

}  // namespace ZRNetWork
