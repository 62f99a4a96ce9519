// The remote configuration the service sends: any bytes are refused whole or read member by
// member, never a throw; an accepted record written back reads again without complaint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "telemetry/RemoteConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ZRNetWork::RemoteConfigParse parsed = ZRNetWork::ParseRemoteConfig(text);
    if (!parsed.ok) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    const ZRNetWork::RemoteConfigParse again = ZRNetWork::ParseRemoteConfig(parsed.record.ToJson());
    if (!again.ok || !again.ignored.empty()) std::abort();
    return 0;
}
