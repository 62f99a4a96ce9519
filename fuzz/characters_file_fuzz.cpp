// The character roster file: parsed or refused naming the file; every definition accepted can
// fight (health and attack above 0 and finite).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "merge/CharacterRoster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Quarrytide::Character::CharacterRoster;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto roster = CharacterRoster::Parse(text, "characters.json", error);
    if (!roster) {
        if (error.rfind("characters.json: ", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& def : roster->All())
        if (!(def->Health > 0) || !(def->Attack > 0) || !std::isfinite(def->Health) ||
            !std::isfinite(def->Attack))
            std::abort();
    return 0;
}
