/*
 * Tears down the old level and builds the wanted one. LoadLevel picks the path by the length of
 * first9Level; both paths clear the level container and obstacles and hand the grid its enemies
 * through GiveEnemyFormation. The generated path places arena and grid itself and draws a random
 * bend, while the hand-made path keeps the world straight and leaves the grid's place to
 * FirstLevels on the created level.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "merge/GridManager.h"
#include "platform/device/Device.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "track/CurveWorld.h"
#include "track/MapManager.h"
#include "track/ObstaclesManager.h"

using platform::Debug;
using platform::GameObject;

namespace {

// Children of the level container go at the end of the frame, as the old level's objects may
// still be in use this frame.
void ClearLevelContainer() {
    if (EventManager* events = EventManager::instance.Get())
        for (auto& child : events->gameObject().children()) platform::Destroy(child.get());
}

void ClearObstacles() {
    if (ObstaclesManager* obstacles = ObstaclesManager::instance.Get()) obstacles->ClearObstacles();
}

void Bend(float amount) {
    if (CurveWorld* curve = CurveWorld::instance.Get()) curve->ImmediatelyChangeCurve(amount);
}

}  // namespace

void GameManager::Start() {
    Debug::Log("This system is in " +
               std::string(platform::SystemLanguageName(platform::Device::Language())));
    LoadLevel(VariableSystem::currentLevel());
    ActiveDefaultMap();
}

void GameManager::ActiveDefaultMap() {
    for (auto& platformObject : defaultPlatform)
        if (platformObject) platformObject->SetActive(true);
}

int GameManager::Choose(std::span<const float> weights) {
    return Choose(weights, platform::Random::Value());
}

// With weights 25, 50, 25 and random01 = 0.6, r starts at 60, misses the first weight, drops to 35
// and is below 50, so the result is 1.
int GameManager::Choose(std::span<const float> weights, float random01) {
    if (weights.empty()) return -1;
    float total = 0;
    for (float w : weights) total += w;
    float r = total * random01;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    // Reached when random01 is 1: with 25, 50, 25, r ends at 25, which is not below the last 25.
    // Rounding can lead here too.
    return static_cast<int>(weights.size()) - 1;
}

void GameManager::LoadLevel(int level) {
    if (level < 1) {
        Debug::LogError("LoadLevel " + std::to_string(level) + ": levels start at 1; loading level 1");
        level = 1;
    }
    // With nine templates, level 9 uses entry 8 and level 10 is generated. This test and the lower
    // limit above keep LoadHandMadeLevel's index inside the list.
    if (level > static_cast<int>(first9Level.size()))
        LoadGeneratedLevel(level - 1);
    else
        LoadHandMadeLevel(level - 1);
}

void GameManager::LoadGeneratedLevel(int index) {
    ClearLevelContainer();
    ClearObstacles();
    if (PlayerManager* rig = PlayerManager::instance.Get())
        if (CharacterNumberControl* crowd = rig->characterNumberControl.Get()) crowd->predictChacNumber = 1;

    MapManager* map = MapManager::instance.Get();
    // The old level is already cleared by now, but the grid keeps its former formation and place,
    // as it does on the return below.
    if (!map) {
        Debug::LogError("LoadLevel: no MapManager to build the track of level " + std::to_string(index + 1));
        return;
    }
    map->ClearMap();
    if (!map->AutoGenLevel()) {
        Debug::LogError("LoadLevel: the track of level " + std::to_string(index + 1) + " could not be built");
        return;
    }

    // The arena stands two tiles past the last road: with two scene platforms and eight roads, z = 220.
    float tile = map->mapTileBoundZ;
    // Ten pieces of length 20 give 20 * 9 + 20 * 2 = 220. Without a pool the count is 0 and the
    // arena lands one tile out.
    int platforms = map->mapPlatformPool ? map->mapPlatformPool->transform().childCount() : 0;
    float arenaZ = tile * static_cast<float>(platforms - 1) + tile * 2;
    if (map->arenaPrefab) map->arenaPrefab->transform().SetPosition({0, 0, arenaZ});

    // With 12 formations, index 14 is brought down to 11. An empty list gives 0, which
    // GiveEnemyFormation does not use as an index.
    GiveEnemyFormation(std::clamp(index, 0, std::max(0, static_cast<int>(enemyDataSOList.size()) - 1)));
    if (GridManager* grid = GridManager::instance.Get())
        grid->transform().SetPosition({0, 0, arenaZ - kGridBeforeArena});

    // The default weights bend left or right a quarter of the time each. Choose gives -1 for an
    // empty list, which falls to the straight default.
    switch (Choose(arr)) {
        case 0:
            Bend(-platform::Random::Range(0.0f, 0.3f));
            break;
        case 2:
            Bend(platform::Random::Range(0.0f, 0.3f));
            break;
        default:
            Bend(0);
            break;
    }
}

void GameManager::LoadHandMadeLevel(int index) {
    Bend(0);
    // Must come before Instantiate: the new level goes into the same container and would otherwise
    // be destroyed with the old one.
    ClearLevelContainer();
    ClearObstacles();

    EventManager* events = EventManager::instance.Get();
    const platform::Template& levelTemplate = first9Level[static_cast<size_t>(index)];
    // A missing container or template is only logged; the track is still cleared and the formation
    // still set.
    if (!events)
        Debug::LogError("LoadLevel: no EventManager to hold hand-made level " + std::to_string(index + 1));
    else if (!levelTemplate.Valid())
        Debug::LogError("LoadLevel: hand-made level " + std::to_string(index + 1) + " has no template");
    else
        platform::Instantiate(levelTemplate, &events->gameObject());

    if (MapManager* map = MapManager::instance.Get()) map->ClearMap();

    if (index >= static_cast<int>(enemyDataSOList.size())) {
        // Every hand-made level should have its own formation; fall back rather than index past the list.
        Debug::LogError("LoadLevel: no enemy formation for hand-made level " + std::to_string(index + 1));
        index = std::max(0, static_cast<int>(enemyDataSOList.size()) - 1);
    }
    GiveEnemyFormation(index);
}

// The index must be in range unless the list is empty, and both callers see to that. The reset
// comes last so that it runs with the new formation in place.
void GameManager::GiveEnemyFormation(int index) {
    GridManager* grid = GridManager::instance.Get();
    if (!grid) return;
    if (enemyDataSOList.empty()) {
        Debug::LogError("LoadLevel: the enemy formation list is empty");
        grid->enemyData = nullptr;
    } else {
        grid->enemyData = enemyDataSOList[static_cast<size_t>(index)];
    }
    grid->ResetGrid();
}
