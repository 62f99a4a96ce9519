#pragma once
// Telemetry messages: one class per kind of report, whose public fields are the report's members.
// The wire form (Body) is a flat JSON object of the fields, clientTime first and then the class's
// own fields in declaration order, no whitespace, no envelope.
//
// Every message handed to the client is also kept in MessageQueue, newest last, so tests and the
// debug tools can read what the game reported.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/net/HttpTypes.h"
#include "telemetry/RemoteConfigData.h"

namespace ZRNetWork {

struct QueuedMessage {
    std::string event;  // GetEvent() of the message; not part of the body
    std::string body;
};

class MessageQueue {
  public:
    // Oldest first. Holds at most kCapacity messages; older ones are dropped (and counted).
    static const std::deque<QueuedMessage>& Pending();
    static void Push(QueuedMessage message);
    static void Clear();
    static size_t Dropped();

    static constexpr size_t kCapacity = 1000;
};

// The service's event-name vocabulary; the client itself reads none of them.
struct CoreEvents {
    static constexpr std::string_view CS_INIT_SESSION = "cs_init_session";
    static constexpr std::string_view SC_INIT_SESSION = "sc_init_session";
    static constexpr std::string_view CS_UPDATE_ACCOUNT = "cs_update_account";
    static constexpr std::string_view SC_UPDATE_ACCOUNT_RSP = "sc_update_account_rsp";
    static constexpr std::string_view SC_CLIENT_CONFIG = "sc_client_config";
    static constexpr std::string_view CS_LEVEL_LOG = "cs_level_log";
    static constexpr std::string_view CS_RESOURCE_LOG = "cs_resource_log";
    static constexpr std::string_view CS_AD_LOG = "cs_ad_log";
    static constexpr std::string_view SC_AD_LOG = "sc_ad_log";
    static constexpr std::string_view CS_UPDATE_AD_LOG = "cs_update_ad_log";
    static constexpr std::string_view SC_UPDATE_AD_LOG = "sc_update_ad_log";
    static constexpr std::string_view CS_LOAD_GAME_LOG = "cs_load_game_log";
    static constexpr std::string_view SC_LOAD_GAME_LOG = "sc_load_game_log";
    static constexpr std::string_view CS_FORCE_UPDATE_VERSION = "cs_force_update_version";
    static constexpr std::string_view SC_FORCE_UPDATE_VERSION = "sc_force_update_version";
    static constexpr std::string_view CS_FORCE_CLOSE = "cs_force_close";
    static constexpr std::string_view SC_FORCE_CLOSE = "sc_force_close";
};

class IMessage {
  public:
    virtual ~IMessage() = default;
    virtual std::string GetEvent() const = 0;
};

class CSMessage : public IMessage {
  public:
    using WebCallback = std::function<void(const platform::HttpResult&)>;

    // Milliseconds from 1970 to the device's local clock reading, as if that reading were UTC.
    int64_t clientTime;

    CSMessage();

    // The class name, for the send log.
    virtual const char* TypeName() const = 0;
    // The wire body. Text that is not valid UTF-8 is replaced rather than failing the report.
    virtual std::string Body() const = 0;

    // To the telemetry endpoint without the access key; `isImportant` has no effect.
    void Send(bool isImportant) const;
    void Send(const std::string& url, bool isRequiredHeader) const;
    void Send(const std::string& url, bool isRequiredHeader, WebCallback callback) const;

    // MD5 of the UTF-8 bytes, 32 lower-case hexadecimal digits.
    static std::string GenMD5Hash(std::string_view input);
};

class CSLevelLog : public CSMessage {
  public:
    int level;
    std::string difficulty;
    int duration;
    std::string status;
    std::string where;
    std::string country, version, platform;

    CSLevelLog(int level_, std::string difficulty_, int duration_, std::string status_, std::string where_);
    std::string GetEvent() const override { return "cs_level_log"; }
    const char* TypeName() const override { return "CSLevelLog"; }
    std::string Body() const override;
};

class CSAdLog : public CSMessage {
  public:
    std::string sessionId;
    std::string type;
    std::string adId;
    std::string adSource;
    std::string adName;
    std::string adWhere;
    int level;
    std::string country, version, platform;

    CSAdLog(std::string sessionId_, std::string type_, std::string adId_, std::string adSource_,
            std::string adName_, std::string adWhere_, int level_);
    std::string GetEvent() const override { return "cs_ad_log"; }
    const char* TypeName() const override { return "CSAdLog"; }
    std::string Body() const override;
};

class CSResourceLog : public CSMessage {
  public:
    std::string flowType;
    std::string itemType;
    std::string itemId;
    std::string currency;
    int amount;
    int level;
    std::string country, version, platform;

    CSResourceLog(std::string flowType_, std::string itemType_, std::string itemId_, std::string currency_,
                  int amount_, int level_);
    std::string GetEvent() const override { return "cs_resource_log"; }
    const char* TypeName() const override { return "CSResourceLog"; }
    std::string Body() const override;
};

class CSLoadGameLog : public CSMessage {
  public:
    int64_t timeLoadGame;
    int level;

    CSLoadGameLog(int64_t timeLoadGame_, int level_) : timeLoadGame(timeLoadGame_), level(level_) {}
    std::string GetEvent() const override { return "cs_load_game_log"; }
    const char* TypeName() const override { return "CSLoadGameLog"; }
    std::string Body() const override;
};

class CSUpdateAdLog : public CSMessage {
  public:
    std::string sessionId;
    std::string status;

    CSUpdateAdLog(std::string sessionId_, std::string status_)
        : sessionId(std::move(sessionId_)), status(std::move(status_)) {}
    std::string GetEvent() const override { return "cs_update_ad_log"; }
    const char* TypeName() const override { return "CSUpdateAdLog"; }
    std::string Body() const override;
};

// A received configuration: the record and the same as a dictionary of member values.
class CSRemoteConfig : public CSMessage {
  public:
    RemoteConfigData remoteConfigData;
    nlohmann::ordered_json dictData = nlohmann::ordered_json::object();

    // Not a report: there is no event name (throws std::logic_error).
    std::string GetEvent() const override;
    const char* TypeName() const override { return "CSRemoteConfig"; }
    std::string Body() const override;

    // Decodes dictData into remoteConfigData and makes it the current record.
    void OnData();
    // Parses `json` into a record and makes it the current record; false (and nothing changes) when
    // it is not a JSON object.
    bool OnData(std::string_view json);
};

}  // namespace ZRNetWork

// The device announcement sent when the client starts.
class CSNotifyUser : public ZRNetWork::CSMessage {
  public:
    std::string request_id;
    std::string player_id;
    std::string player_name;
    std::string version;
    std::string platform;
    std::string country;
    std::string timezone;

    // Not a report: there is no event name (throws std::logic_error).
    std::string GetEvent() const override;
    const char* TypeName() const override { return "CSNotifyUser"; }
    std::string Body() const override;
};
