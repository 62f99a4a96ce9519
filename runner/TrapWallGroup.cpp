/*
 * Replaces its children at Start with one wall, picked by length from 1 to 8, and sets it against
 * the chosen edge.
 */
#include "runner/TrapWallGroup.h"

#include "platform/physics/Collider.h"
#include "runner/EncounterRig.h"

using namespace platform;

void TrapWallGroup::Start() {
    encounter::DestroyChildrenNow(gameObject());
    const Template* walls[] = {&wall1m, &wall2m, &wall3m, &wall4m, &wall5m, &wall6m, &wall7m, &wall8m};
    if (length < 1 || length > 8) return;  // no such wall: the trap stays empty
    const Template& chosen = *walls[length - 1];
    if (!chosen.Valid()) return;
    GameObject* wall = Instantiate(chosen, &gameObject());
    if (!wall) return;
    const BoxCollider* box = wall->GetComponentInChildren<BoxCollider>(true);
    // Without a collider the length stands in for the width. A wall 3 wide on the left gets x =
    // 1.5 - 5 = -3.5 and covers -5 to -2.
    const float w = box ? box->size.x : static_cast<float>(length);
    // Flush with that edge of the 10-unit road.
    const float x = kind == KindOfTrapWall::left ? w / 2 - 5 : 5 - w / 2;
    wall->transform().SetLocalPosition({x, 0, 0});
}
