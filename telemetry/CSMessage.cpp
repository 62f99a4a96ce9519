#include "telemetry/CSMessage.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/device/Device.h"

namespace ZRNetWork {

namespace {

std::deque<QueuedMessage>& Queue() {
    static std::deque<QueuedMessage> queue;
    return queue;
}
size_t dropped = 0;

std::string Dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const std::deque<QueuedMessage>& MessageQueue::Pending() {
    return Queue();
}

void MessageQueue::Push(QueuedMessage message) {
    auto& q = Queue();
    q.push_back(std::move(message));
    while (q.size() > kCapacity) {
        q.pop_front();
        ++dropped;
    }
}

void MessageQueue::Clear() {
    Queue().clear();
    dropped = 0;
}

size_t MessageQueue::Dropped() {
    return dropped;
}

CSMessage::CSMessage()
    : clientTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                     platform::Device::LocalNow().time_since_epoch())
                     .count()) {}

void CSMessage::Send(bool /*isImportant*/) const {
    MessageQueue::Push({GetEvent(), Body()});
}

CSLevelLog::CSLevelLog(int level_, std::string difficulty_, int duration_, std::string status_,
                       std::string where_)
    : level(level_),
      difficulty(std::move(difficulty_)),
      duration(duration_),
      status(std::move(status_)),
      where(std::move(where_)),
      country(ClientInfo::country),
      version(ClientInfo::version),
      platform(ClientInfo::platform) {}

std::string CSLevelLog::Body() const {
    nlohmann::ordered_json j;
    j["clientTime"] = clientTime;
    j["level"] = level;
    j["difficulty"] = difficulty;
    j["duration"] = duration;
    j["status"] = status;
    j["where"] = where;
    j["country"] = country;
    j["version"] = version;
    j["platform"] = platform;
    return Dump(j);
}

CSAdLog::CSAdLog(std::string sessionId_, std::string type_, std::string adId_, std::string adSource_,
                 std::string adName_, std::string adWhere_, int level_)
    : sessionId(std::move(sessionId_)),
      type(std::move(type_)),
      adId(std::move(adId_)),
      adSource(std::move(adSource_)),
      adName(std::move(adName_)),
      adWhere(std::move(adWhere_)),
      level(level_),
      country(ClientInfo::country),
      version(ClientInfo::version),
      platform(ClientInfo::platform) {}

std::string CSAdLog::Body() const {
    nlohmann::ordered_json j;
    j["clientTime"] = clientTime;
    j["sessionId"] = sessionId;
    j["type"] = type;
    j["adId"] = adId;
    j["adSource"] = adSource;
    j["adName"] = adName;
    j["adWhere"] = adWhere;
    j["level"] = level;
    j["country"] = country;
    j["version"] = version;
    j["platform"] = platform;
    return Dump(j);
}

}  // namespace ZRNetWork
