/*
 * Empties the live child list, relying on each immediate destroy shrinking it.
 */
#include "track/ObstaclesManager.h"

void ObstaclesManager::ClearObstacles() {
    auto& children = gameObject().children();
    while (!children.empty()) platform::DestroyImmediate(children.back().get());
}
