#pragma once
// Messages and the remote configuration record as dictionaries of member values (JSON objects),
// members in declaration order, and the MD5 helper. Nothing on the send path uses them: the
// reports go out as their Body(), the remote configuration is parsed directly.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "telemetry/CSMessage.h"
#include "telemetry/RemoteConfigData.h"

namespace ZRNetWork {

class DictionaryUtils {
  public:
    using Dictionary = nlohmann::ordered_json;

    static Dictionary encode(const CSMessage& message);
    static Dictionary encode(const RemoteConfigData& record);
    // Members named in `dictionary` overwrite the target's (converted where the types allow; a value
    // of the wrong type is left out, as a missing one is); the others keep their values.
    static RemoteConfigData& Decode(RemoteConfigData& target, const Dictionary& dictionary);
    // MD5 of the UTF-8 bytes, 32 lower-case hexadecimal digits (OpenSSL's EVP digest).
    static std::string MD5Hash(std::string_view input) { return CSMessage::GenMD5Hash(input); }
};

}  // namespace ZRNetWork
