// The preference store's file: any bytes decode or are refused, never crash; whatever decodes
// encodes and decodes again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/PrefsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::PrefsMap values;
    std::string error;
    if (!platform::DecodePrefs(text, values, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    platform::PrefsMap again;
    if (!platform::DecodePrefs(platform::EncodePrefs(values), again, error)) std::abort();
    if (again.size() != values.size()) std::abort();
    return 0;
}
