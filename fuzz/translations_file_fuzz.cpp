// The translations file: parsed or refused naming the source, never a throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/locale/TranslationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::TranslationTable table;
    std::string error;
    if (!platform::ParseTranslations(text, "translations.json", table, error) &&
        error.rfind("translations.json: ", 0) != 0)
        std::abort();
    return 0;
}
