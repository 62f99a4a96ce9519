/*
 * Builds the telemetry messages and hands them to NetManager. The constructor stamps the local
 * time, and the level, ad and resource reports also copy country, version and platform from
 * NetManager, so values it learns later do not reach a message already built. Body writes the
 * fields through Wire. Send(bool) records the message in MessageQueue as well, while the two URL
 * overloads go straight to NetManager. Configuration travels the other way: OnData decodes it and
 * passes the record to RemoteConfigManager.
 */
#include "telemetry/CSMessage.h"

#include <openssl/evp.h>

#include <chrono>
#include <stdexcept>
#include <utility>

#include "platform/device/Device.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfigManager.h"

namespace {

using Json = nlohmann::ordered_json;

// A function-local static is built on first use, so a push during another file's static
// initialization still finds a valid queue. No lock guards the queue or the drop count, so calls
// from different threads must not overlap.
std::deque<ZRNetWork::QueuedMessage>& Queue() {
    static std::deque<ZRNetWork::QueuedMessage> queue;
    return queue;
}
size_t dropped = 0;

// Builds a wire body: clientTime first, then the members in the order they are added.
class Wire {
  public:
    // ordered_json keeps members in insertion order, where plain nlohmann::json would sort them by
    // name; setting clientTime here puts it first.
    explicit Wire(int64_t clientTime) { j_["clientTime"] = clientTime; }
    template <class T>
    Wire& operator()(const char* name, const T& value) {
        j_[name] = value;
        return *this;
    }
    std::string Text() const { return j_.dump(-1, ' ', false, Json::error_handler_t::replace); }

  private:
    Json j_ = Json::object();
};

// The local reading is counted as if it were UTC: at UTC+7, a clock showing 09:00 on 1 January
// 1970 gives 32400000, not the 7200000 of the true instant.
int64_t LocalMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               platform::Device::LocalNow().time_since_epoch())
        .count();
}

}  // namespace

namespace ZRNetWork {

// Returns the live queue, not a copy, so a later Push or Clear changes what the caller sees.
const std::deque<QueuedMessage>& MessageQueue::Pending() {
    return Queue();
}

void MessageQueue::Push(QueuedMessage message) {
    auto& q = Queue();
    q.push_back(std::move(message));
    // The new message goes in first, then the oldest leave: push 1001 removes message 1 and raises
    // the drop count to 1.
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

CSMessage::CSMessage() : clientTime(LocalMillis()) {}

// Queued before sending, so the record exists whatever becomes of the request. A class whose
// GetEvent throws cannot use this overload: the exception comes before anything is queued or sent.
void CSMessage::Send(bool /*isImportant*/) const {
    MessageQueue::Push({GetEvent(), Body()});
    NetManager::Instance().Send(*this);
}

void CSMessage::Send(const std::string& url, bool isRequiredHeader) const {
    NetManager::Instance().Send(url, isRequiredHeader, *this);
}

void CSMessage::Send(const std::string& url, bool isRequiredHeader, WebCallback callback) const {
    NetManager::Instance().Send(url, isRequiredHeader, *this, std::move(callback));
}

std::string CSMessage::GenMD5Hash(std::string_view input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // OpenSSL can refuse MD5, for instance under a FIPS-only setup; throwing keeps an undefined
    // digest from being used.
    if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest unavailable");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0xAF gives 'a' (10), then 'f' (15), so the 16 bytes make 32
        // digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

CSLevelLog::CSLevelLog(int level_, std::string difficulty_, int duration_, std::string status_,
                       std::string where_)
    : level(level_),
      difficulty(std::move(difficulty_)),
      duration(duration_),
      status(std::move(status_)),
      where(std::move(where_)),
      country(NetManager::Instance().country),
      version(NetManager::Instance().version),
      platform(NetManager::Instance().platform) {}

// The order of these calls is the order on the wire, so a new field belongs at the same place here
// as in the class.
std::string CSLevelLog::Body() const {
    return Wire(clientTime)("level", level)("difficulty", difficulty)("duration", duration)("status", status)(
               "where", where)("country", country)("version", version)("platform", platform)
        .Text();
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
      country(NetManager::Instance().country),
      version(NetManager::Instance().version),
      platform(NetManager::Instance().platform) {}

std::string CSAdLog::Body() const {
    return Wire(clientTime)("sessionId", sessionId)("type", type)("adId", adId)("adSource", adSource)(
               "adName", adName)("adWhere", adWhere)("level", level)("country", country)("version", version)(
               "platform", platform)
        .Text();
}

CSResourceLog::CSResourceLog(std::string flowType_, std::string itemType_, std::string itemId_,
                             std::string currency_, int amount_, int level_)
    : flowType(std::move(flowType_)),
      itemType(std::move(itemType_)),
      itemId(std::move(itemId_)),
      currency(std::move(currency_)),
      amount(amount_),
      level(level_),
      country(NetManager::Instance().country),
      version(NetManager::Instance().version),
      platform(NetManager::Instance().platform) {}

std::string CSResourceLog::Body() const {
    return Wire(clientTime)("flowType", flowType)("itemType", itemType)("itemId", itemId)(
               "currency", currency)("amount", amount)("level", level)("country", country)(
               "version", version)("platform", platform)
        .Text();
}

std::string CSLoadGameLog::Body() const {
    return Wire(clientTime)("timeLoadGame", timeLoadGame)("level", level).Text();
}

std::string CSUpdateAdLog::Body() const {
    return Wire(clientTime)("sessionId", sessionId)("status", status).Text();
}

std::string CSRemoteConfig::GetEvent() const {
    throw std::logic_error("CSRemoteConfig has no event name");
}

// The record and dictData are written independently; OnData(json) replaces only the record, so the
// two can differ.
std::string CSRemoteConfig::Body() const {
    return Wire(clientTime)("remoteConfigData", EncodeRemoteConfig(remoteConfigData))("dictData", dictData)
        .Text();
}

// Takes only the record from the decoder's result and tells the caller nothing about how decoding
// went.
void CSRemoteConfig::OnData() {
    remoteConfigData = DecodeRemoteConfig(dictData, remoteConfigData).record;
    RemoteConfigManager::Config(remoteConfigData);
}

bool CSRemoteConfig::OnData(std::string_view json) {
    RemoteConfigParse parsed = ParseRemoteConfig(json);
    // Checked before anything is moved, so bad input leaves both this message's record and the
    // current one untouched.
    if (!parsed.ok) return false;
    remoteConfigData = std::move(parsed.record);
    RemoteConfigManager::Config(remoteConfigData);
    return true;
}

}  // namespace ZRNetWork

std::string CSNotifyUser::GetEvent() const {
    throw std::logic_error("CSNotifyUser has no event name");
}

// Writes all seven strings even when unset, in which case they go out as empty text; the caller
// fills them in beforehand.
std::string CSNotifyUser::Body() const {
    return Wire(clientTime)("request_id", request_id)("player_id", player_id)("player_name", player_name)(
               "version", version)("platform", platform)("country", country)("timezone", timezone)
        .Text();
}
