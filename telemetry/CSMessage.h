#pragma once
// Telemetry messages: one class per kind of report, whose fields are the report's members. The
// wire form is a flat JSON object of the fields, clientTime first, no whitespace.
//
// Until the telemetry client sends them, Send() keeps each built message in MessageQueue, newest
// last, where the client (and tests) pick them up.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace ZRNetWork {

// The device identity every report carries. The telemetry client fills it when it starts; until
// then reports carry its construction defaults.
struct ClientInfo {
    static inline std::string country = "EN";
    static inline std::string version = "1.0";
    static inline std::string platform = "PC";
};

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

class CSMessage {
  public:
    // Milliseconds from 1970 to the device's local clock reading, as if that reading were UTC.
    int64_t clientTime;

    CSMessage();
    virtual ~CSMessage() = default;

    virtual std::string GetEvent() const = 0;
    // The wire body. Text that is not valid UTF-8 is replaced rather than failing the report.
    virtual std::string Body() const = 0;
    // Hands the message to the telemetry client; `isImportant` has no effect.
    void Send(bool isImportant) const;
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
    std::string Body() const override;
};

}  // namespace ZRNetWork
