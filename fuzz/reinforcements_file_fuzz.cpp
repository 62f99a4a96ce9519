// The reinforcement lists file, read against the shipped roster: parsed or refused naming the
// file; lists accepted hold at least the minimum of known characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "merge/CharacterRoster.h"

using namespace Quarrytide::Character;

namespace {
const CharacterRoster& Roster() {
    static const std::optional<CharacterRoster> roster = [] {
        std::string error;
        auto r = CharacterRoster::Load(std::string(QT_CONTENT_DIR) + "/merge/characters.json", error);
        if (!r) std::abort();
        return r;
    }();
    return *roster;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto lists = ReinforcementLists::Parse(text, "reinforcements.json", Roster(), error);
    if (!lists) {
        if (error.rfind("reinforcements.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (lists->Lst_SO_Melee.size() < ReinforcementLists::kMinimumEntries ||
        lists->Lst_SO_Range.size() < ReinforcementLists::kMinimumEntries)
        std::abort();
    for (const auto* list : {&lists->Lst_SO_Melee, &lists->Lst_SO_Range})
        for (const auto& def : *list)
            if (!def) std::abort();
    return 0;
}
