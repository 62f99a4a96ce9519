#pragma once
// The telemetry client's HTTP worker: owns the endpoints and the access key and runs each request as
// a timed sequence of the frame loop, so a slow or dead server never holds up a frame.
//
// Settings (none has a built-in value; the keys are secrets and never logged):
//   telemetry.host      host[:port] of the telemetry service (port 8443 when not given)
//   telemetry.api_key   the game's API key, sent in the telemetry URL's "apikey" query
//   remote_config.host  host[:port] of the configuration service (HTTPS)
//   net.access_key      sent in the "access-key" header
// Without telemetry.host the game plays offline: every report fails as a network error.
#include <functional>
#include <map>
#include <string>

#include "core/Singleton.h"
#include "platform/net/HttpTypes.h"

namespace ZRNetWork {

enum class Evironment : int { RELEASED = 0, DEV = 1 };
const char* Name(Evironment e);

class NetMonobehavior : public ZRSDK::Singleton::QSDK_PersistentSingleton<NetMonobehavior> {
  public:
    using WebCallback = std::function<void(const platform::HttpResult&)>;

    static constexpr int kTelemetryPort = 8443;
    static constexpr double kTimeoutSeconds = 5;

    std::string accessKey;
    Evironment eviroment = Evironment::RELEASED;
    // Application identifier -> telemetry endpoint; this game's row only.
    std::map<std::string, std::string> _gameUris;
    // The same for another platform's store numbers; not used here.
    std::map<std::string, std::string> _gameUrisIOS;
    // "https://" + remote_config.host, or empty when it is not set.
    std::string remoteConfigHost;

    // Reads the settings into the table, the access key and the configuration host.
    NetMonobehavior();

    // Looks up this application's endpoint and starts NetManager with it.
    void Start() override;

    // "keyIsOpenPushLog" (1 by default); nothing consults it before sending.
    bool IsOpenPushLog() const;
    void IsOpenPushLog(bool on);

    void LoadEvent(const std::string& keyValue, WebCallback success, WebCallback error);
    void Get(const std::string& url, WebCallback success, WebCallback fail);
    void Send(const std::string& uri, const std::string& data, bool isRequireKey, WebCallback success);

    // The remote configuration URL for `keyValue` (may be empty) with this device's identifier.
    std::string RemoteConfigUrl(const std::string& keyValue) const;

    platform::Coroutine IESend(std::string uri, std::string data, bool isRequireKey, WebCallback success,
                               WebCallback error);
    platform::Coroutine IEGet(std::string url, WebCallback success, WebCallback error);
};

// `url` with the value of its "apikey" query replaced by "******", for the log.
std::string RedactedUrl(const std::string& url);

}  // namespace ZRNetWork
