/*
 * On enabling, moves the shared merge grid to x = 0, y = 0 and kGridBeforeArena short of the
 * arena's z, provided both exist.
 */
#include "core/FirstLevels.h"

#include "core/GameManager.h"
#include "merge/GridManager.h"

void FirstLevels::OnEnable() {
    GridManager* grid = GridManager::instance.Get();
    if (!grid || !arenaTranform) return;
    float arenaZ = arenaTranform->transform().position().z;
    grid->transform().SetPosition({0, 0, arenaZ - GameManager::kGridBeforeArena});
}
