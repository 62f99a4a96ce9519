/*
 * Keeps the launch's device identity and passes every request to the NetMonobehavior worker, which
 * runs it on the frame loop. Start fills the identity, announces the device and asks for the
 * remote configuration; the answer comes back later through CallbackSuccess or CallbackFail. A
 * usable answer is stored in RemoteConfigManager and then announced through OnCallback. Exceptions
 * raised while starting a request are logged here and do not reach the caller.
 */
#include "telemetry/NetManager.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <stdexcept>

#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/log/Debug.h"
#include "telemetry/CSMessage.h"
#include "telemetry/NetMonobehavior.h"
#include "telemetry/RemoteConfigManager.h"

namespace ZRNetWork {

NetManager& NetManager::Instance() {
    if (!instance_) instance_ = std::make_unique<NetManager>();
    return *instance_;
}

void NetManager::Destroy() {
    instance_.reset();
}

namespace {

std::string Blue(const std::string& text) {
    return "<color=#0092cc>" + text + "</color>";
}

std::string LocalTimeText() {
    std::time_t t = std::chrono::system_clock::to_time_t(platform::Device::LocalNow());
    std::tm tm{};
    gmtime_r(&t, &tm);  // LocalNow() already carries the zone's offset
    // A date with a four-digit year takes 19 characters and a terminator, so 32 bytes leave room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Throws when there is no current world, so call it inside a try block, as the callers below do.
NetMonobehavior& Worker() {
    if (!platform::World::HasCurrent()) throw std::runtime_error("no frame loop to run the request on");
    return *NetMonobehavior::Instance();
}

}  // namespace

void NetManager::Start(const std::string& uri_) {
    uri = uri_;
    version = platform::Device::ApplicationVersion();
    platform = "android";
    country = platform::Device::RegionCode();
    // The identity fields must be set by now, because the announcement copies version, platform
    // and country from them.
    SendNotifyUser();
    LoadRemoteConfig("");
}

void NetManager::SendNotifyUser() {
    const std::string& device = platform::Device::UniqueIdentifier();
    CSNotifyUser message;
    // Time and device are joined without a separator: 1700 and "ab" give "1700ab".
    message.request_id = std::to_string(message.clientTime) + device;
    message.player_id = device;
    message.player_name = device;
    message.version = version;
    message.platform = platform;
    message.country = country;
    message.timezone = platform::Device::TimeZoneName();
    try {
        const std::string& host = Worker().remoteConfigHost;
        // Without a host the URL stays empty instead of becoming a bare path, and the worker then
        // reports the request as a network error.
        Send(host.empty() ? "" : host + "/api/user.jsp", true, message);
    } catch (const std::exception& e) {
        platform::Debug::LogError(Blue(std::string("Send --- Exception: ") + e.what()));
    }
}

void NetManager::LoadRemoteConfig(const std::string& keyValue) {
    try {
        Worker().LoadEvent(
            // Through Instance(): the shared instance may have been replaced by the time it answers.
            keyValue, [](const platform::HttpResult& r) { Instance().CallbackSuccess(r); },
            [](const platform::HttpResult& r) { Instance().CallbackFail(r); });
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("LoadRemoteConfig: ") + e.what());
    }
}

void NetManager::Send(const CSMessage& message) {
    Send(uri, false, message, nullptr);
}

void NetManager::Send(const std::string& url, bool isRequired, const CSMessage& message) {
    Send(url, isRequired, message, nullptr);
}

void NetManager::Send(const std::string& url, bool isRequired, const CSMessage& message,
                      std::function<void(const platform::HttpResult&)> callbackSuccess) {
    try {
        // The worker receives the finished text, not the message, so the message need not outlive
        // this call although the transfer does.
        std::string body = message.Body();
        platform::Debug::LogWarning(Blue(LocalTimeText()));
        platform::Debug::LogWarning(Blue(message.TypeName()));
        platform::Debug::LogWarning(Blue(body));
        Worker().Send(url, body, isRequired, std::move(callbackSuccess));
    } catch (const std::exception& e) {
        platform::Debug::LogError(Blue(std::string("Send --- Exception: ") + e.what()));
    }
}

void NetManager::CallbackSuccess(const platform::HttpResult& request) {
    const std::string& body = request.text;
    // A cheap filter: the text "data" may stand anywhere in the body, even inside a value, and the
    // parser decides the rest.
    if (body.empty() || body.find("data") == std::string::npos) return;
    RemoteConfigParse parsed = ParseRemoteConfig(body);
    if (!parsed.ok) {
        // A broken download never replaces the record in force.
        platform::Debug::LogError("Remote config refused (" + parsed.error + "); the held record stays");
        return;
    }
    for (const std::string& why : parsed.ignored)
        platform::Debug::LogWarning("Remote config: default kept for " + why);
    // Must come before the event is raised: subscribers read the configuration again in their
    // handlers and would otherwise see the previous record.
    RemoteConfigManager::Config(std::move(parsed.record));
    platform::Debug::Log("---------------callback true");
    OnCallback.Raise();
}

// Leaves the held record alone and does not raise OnCallback, so readers keep the values they
// have.
void NetManager::CallbackFail(const platform::HttpResult& request) {
    platform::Debug::Log("failed remote callback: " + request.text);
}

}  // namespace ZRNetWork
