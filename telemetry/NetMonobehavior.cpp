/*
 * Runs the telemetry and configuration requests as coroutines of the frame loop, each waiting on
 * one PendingTransfer. The constructor turns the settings into endpoint URLs; Start picks this
 * application's endpoint and hands it to NetManager, which calls back into Send and LoadEvent.
 * Those start IESend or IEGet, which wait for the transfer and pass its result to a callback. An
 * empty URL means offline and takes the same path, ending as a network error, so callers need no
 * separate case.
 */
#include "telemetry/NetMonobehavior.h"

#include <cctype>
#include <exception>
#include <memory>

#include "platform/device/Device.h"
#include "platform/log/Debug.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfigManager.h"

namespace ZRNetWork {

namespace {

// One transfer as its sequence waits for it. Dropping it (the sequence stopped with its object)
// cancels the transfer; the client only holds a weak link back.
struct PendingTransfer {
    // Set once the result is final, whether by the client's answer or by a failure to start; the
    // destructor cancels only while it is false.
    bool done = false;
    platform::HttpResult result;
    // Weak, so a waiting transfer does not keep the client alive; if the client has gone there is
    // nothing to cancel.
    std::weak_ptr<platform::HttpClient> client;
    // Zero means that no request was started.
    platform::HttpClient::RequestId id = 0;

    ~PendingTransfer() {
        if (done) return;
        if (auto c = client.lock()) c->Cancel(id);
    }

    // Never returns null. A request that cannot start comes back already done, with isNetworkError
    // set, so the coroutines handle it like a transfer that failed on the way.
    static std::shared_ptr<PendingTransfer> Begin(platform::HttpRequest request) {
        auto p = std::make_shared<PendingTransfer>();
        // Copied up front because the request is moved into the client below, while a failure
        // after that point still has to report its URL.
        std::string url = request.url;
        auto fail = [&](std::string why) {
            p->done = true;
            p->result.url = url;
            p->result.isNetworkError = true;
            p->result.error = std::move(why);
        };
        if (request.url.empty()) {
            fail("no host configured (offline)");
            return p;
        }
        std::shared_ptr<platform::HttpClient> client = platform::HttpClient::Shared();
        if (!client) {
            fail("no HTTP client on this host");
            return p;
        }
        p->client = client;
        std::weak_ptr<PendingTransfer> weak = p;
        p->id = client->Start(std::move(request), [weak](const platform::HttpResult& r) {
            if (auto self = weak.lock()) {
                // The result is stored before done is set, since done is what lets the coroutine
                // read the result.
                self->result = r;
                self->done = true;
            }
        });
        // Marking the transfer done here also keeps the destructor from cancelling request 0.
        if (p->id == 0) fail("the HTTP client is shut down");
        return p;
    }
};

// An empty callback is allowed, as Send passes none for errors. An exception from a callback is
// logged here, so the coroutine still reaches its own log line.
void Call(const NetMonobehavior::WebCallback& callback, const platform::HttpResult& r) {
    if (!callback) return;
    try {
        callback(r);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("Network callback failed: ") + e.what());
    }
}

std::string HostUrl(const std::string& host, int defaultPort) {
    if (host.empty()) return {};
    bool hasPort = host.find(':') != std::string::npos && host.back() != ']';
    return "https://" + host + (hasPort || defaultPort == 0 ? "" : ":" + std::to_string(defaultPort));
}

// Percent-encodes everything but the unreserved characters, so a value cannot add query members.
std::string QueryValue(const std::string& v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: isalnum is undefined for negative values other than EOF, and a
    // negative c >> 4 would index before the table. A space, 0x20, gives digits 2 and 0, so "a b"
    // becomes "a%20b".
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

const char* Name(Evironment e) {
    return e == Evironment::DEV ? "DEV" : "RELEASED";
}

std::string RedactedUrl(const std::string& url) {
    std::string out = url;
    for (size_t at = out.find("apikey="); at != std::string::npos; at = out.find("apikey=", at + 1)) {
        // Matches only a whole parameter name, at the start of the text or after '?' or '&', so
        // "myapikey=1" is left alone.
        if (at > 0 && out[at - 1] != '?' && out[at - 1] != '&') continue;
        // Seven is the length of "apikey=". The value runs to the next '&' or to the end:
        // "?apikey=abc&x=1" becomes "?apikey=******&x=1".
        size_t from = at + 7, to = out.find('&', from);
        out.replace(from, (to == std::string::npos ? out.size() : to) - from, "******");
    }
    return out;
}

NetMonobehavior::NetMonobehavior() {
    const platform::Settings& s = platform::Settings::Shared();
    std::string telemetry = HostUrl(s.Get("telemetry.host"), kTelemetryPort);
    // The row is stored even without a host, with an empty URL, which Start then reports as
    // offline. The key is percent-encoded so that its characters cannot break the query.
    _gameUris[platform::Device::ApplicationIdentifier()] =
        telemetry.empty() ? "" : telemetry + "/?apikey=" + QueryValue(s.Get("telemetry.api_key"));
    // Port 0 leaves the port out, so HTTPS uses its usual one.
    remoteConfigHost = HostUrl(s.Get("remote_config.host"), 0);
    accessKey = s.Get("net.access_key");
}

void NetMonobehavior::Start() {
    const std::string& id = platform::Device::ApplicationIdentifier();
    auto it = _gameUris.find(id);
    // A missing row and an empty one are treated alike. The log line below cuts the URL at '?',
    // which keeps the API key out of it.
    std::string url = it == _gameUris.end() ? "" : it->second;
    if (!url.empty())
        platform::Debug::Log("Telemetry endpoint for " + id + ": " + url.substr(0, url.find('?')));
    // One line says what is offline.
    if (url.empty() && remoteConfigHost.empty())
        platform::Debug::LogWarning(
            "Telemetry offline: telemetry.host and remote_config.host are not set; reports "
            "are not sent and the stored remote config serves");
    else if (url.empty())
        platform::Debug::LogWarning("Telemetry offline: no endpoint for " + id +
                                    " (set telemetry.host); reports are not sent");
    else if (remoteConfigHost.empty())
        platform::Debug::LogWarning(
            "Telemetry offline: remote_config.host is not set; the stored remote config serves");
    // The launch starts from the stored record (the defaults, stored, on a first launch).
    RemoteConfigManager::Config();
    // Called even with an empty URL, since the device announcement and the configuration request
    // depend on the other host.
    NetManager::Instance().Start(url);
}

bool NetMonobehavior::IsOpenPushLog() const {
    return platform::PlayerPrefs::GetInt("keyIsOpenPushLog", 1) == 1;
}

void NetMonobehavior::IsOpenPushLog(bool on) {
    platform::PlayerPrefs::SetInt("keyIsOpenPushLog", on ? 1 : 0);
}

// For the key "a b" in the default environment the query ends in
// "&key=a%20b&environment=RELEASED"; an empty key leaves that parameter out.
std::string NetMonobehavior::RemoteConfigUrl(const std::string& keyValue) const {
    std::string url = remoteConfigHost +
                      "/api/remote_config.jsp?player_id=" + QueryValue(platform::Device::UniqueIdentifier());
    if (!keyValue.empty()) url += "&key=" + QueryValue(keyValue);
    return url + "&environment=" + Name(eviroment);
}

void NetMonobehavior::LoadEvent(const std::string& keyValue, WebCallback success, WebCallback error) {
    std::string url = RemoteConfigUrl(keyValue);
    platform::Debug::Log("_url: " + url);
    // Offline: the request fails as a network error, like a dead host.
    if (remoteConfigHost.empty()) url.clear();
    StartCoroutine(IEGet(std::move(url), std::move(success), std::move(error)));
}

void NetMonobehavior::Get(const std::string& url, WebCallback success, WebCallback fail) {
    StartCoroutine(IEGet(url, std::move(success), std::move(fail)));
}

void NetMonobehavior::Send(const std::string& uri, const std::string& data, bool isRequireKey,
                           WebCallback success) {
    // No error callback is passed, so a failed send shows up only in the log.
    StartCoroutine(IESend(uri, data, isRequireKey, std::move(success), nullptr));
}

// The parameters are taken by value because the coroutine's frame has to own them: the caller's
// strings may be gone when it resumes after the wait.
platform::Coroutine NetMonobehavior::IESend(std::string uri, std::string data, bool isRequireKey,
                                            WebCallback success, WebCallback error) {
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = std::move(uri);
    request.body = std::move(data);
    request.contentType = "application/json";
    request.headers = {{"Accept", "text/json"}, {"Content-Type", "application/json"}};
    if (isRequireKey) request.headers.emplace_back("access-key", accessKey);
    request.chunked = true;
    request.timeoutSeconds = kTimeoutSeconds;
    auto pending = PendingTransfer::Begin(std::move(request));
    // A plain pointer in the condition: the sequence's own frame keeps `pending` alive.
    PendingTransfer* transfer = pending.get();
    co_await platform::WaitUntil{[transfer] { return transfer->done; }};
    const platform::HttpResult& r = pending->result;
    if (r.isNetworkError) {
        Call(error, r);
        // The telemetry URL carries the API key in its query, so it is redacted before logging.
        platform::Debug::LogWarning(RedactedUrl(r.url) + ": " + r.error);
    } else {
        // An HTTP error status still counts as delivered.
        Call(success, r);
        platform::Debug::Log("Response-Send: " + r.text + " ");
    }
}

platform::Coroutine NetMonobehavior::IEGet(std::string url, WebCallback success, WebCallback error) {
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers = {{"access-key", accessKey}};
    request.timeoutSeconds = kTimeoutSeconds;
    auto pending = PendingTransfer::Begin(std::move(request));
    // A plain pointer in the condition: the sequence's own frame keeps `pending` alive.
    PendingTransfer* transfer = pending.get();
    co_await platform::WaitUntil{[transfer] { return transfer->done; }};
    const platform::HttpResult& r = pending->result;
    // Unlike a send, an error status such as 404 counts as a failure here, so an error page is
    // never handed to the success callback as if it were the requested data.
    if (r.isNetworkError || r.isHttpError) {
        Call(error, r);
        platform::Debug::LogWarning(RedactedUrl(r.url) + ": " + r.error);
    } else {
        Call(success, r);
        platform::Debug::Log("Response-Get: " + r.text + " ");
    }
}

}  // namespace ZRNetWork
