// The enemy formations file: parsed or refused naming the file, and every formation accepted has
// at least one enemy (a formation without one leaves the battle waiting for ever).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "merge/EnemyDataSO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto lookup = [](std::string_view id) {
        return platform::Template(std::string(id), [](platform::GameObject&) {});
    };
    std::string error;
    auto list = EnemyDataSO::Parse(text, "enemy_formations.json", lookup, error);
    if (!list) {
        if (error.rfind("enemy_formations.json: ", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& formation : *list) {
        bool any = false;
        if (formation->enemyPos.size() != EnemyDataSO::kRows) std::abort();
        for (const auto& row : formation->enemyPos)
            for (const auto& cell : row) any = any || cell.Valid();
        if (!any) std::abort();
    }
    return 0;
}
