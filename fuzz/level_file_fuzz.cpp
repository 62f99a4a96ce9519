// A hand-made level file: parsed or refused with a message naming the file, never a throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/track/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = content::ParseLevel(text, "levels/level_01.json", error);
    if (!level && error.rfind("levels/level_01.json: ", 0) != 0) std::abort();
    if (level && (level->roads.size() != content::kRoadsPerLevel || level->level < 1 ||
                  level->level > content::kFirstLevelCount))
        std::abort();
    return 0;
}
