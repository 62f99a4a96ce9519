#include "telemetry/NetManager.h"

#include "platform/log/Debug.h"
#include "telemetry/RemoteConfigManager.h"

namespace ZRNetWork {

NetManager& NetManager::Instance() {
    if (!instance_) instance_ = std::make_unique<NetManager>();
    return *instance_;
}

void NetManager::Destroy() {
    instance_.reset();
}

void NetManager::CallbackSuccess(const platform::HttpResult& request) {
    const std::string& body = request.text;
    if (body.empty() || body.find("data") == std::string::npos) return;
    RemoteConfigParse parsed = ParseRemoteConfig(body);
    if (!parsed.ok) {
        // A broken download never replaces the record in force.
        platform::Debug::LogError("Remote config refused (" + parsed.error + "); the held record stays");
        return;
    }
    for (const std::string& why : parsed.ignored)
        platform::Debug::LogWarning("Remote config: default kept for " + why);
    RemoteConfigManager::Config(std::move(parsed.record));
    platform::Debug::Log("---------------callback true");
    OnCallback.Raise();
}

void NetManager::CallbackFail(const platform::HttpResult& request) {
    platform::Debug::Log("failed remote callback: " + request.text);
}

}  // namespace ZRNetWork
