/*
 * Converts messages and the configuration record to ordered JSON and back, leaving the work to the
 * message body and the record's own codec.
 */
#include "telemetry/DictionaryUtils.h"

namespace ZRNetWork {

DictionaryUtils::Dictionary DictionaryUtils::encode(const CSMessage& message) {
    return Dictionary::parse(message.Body());
}

DictionaryUtils::Dictionary DictionaryUtils::encode(const RemoteConfigData& record) {
    return EncodeRemoteConfig(record);
}

RemoteConfigData& DictionaryUtils::Decode(RemoteConfigData& target, const Dictionary& dictionary) {
    // Decoding works on a copy, so a dictionary that is not a JSON object leaves the target
    // untouched.
    RemoteConfigParse parsed = DecodeRemoteConfig(dictionary, target);
    if (parsed.ok) target = std::move(parsed.record);
    return target;
}

}  // namespace ZRNetWork
