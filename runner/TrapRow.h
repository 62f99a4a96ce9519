#pragma once
// Rows of trap parts (thorns, disks) laid out in the row formation and pushed against one edge of
// the road, with the trap's box collider fitted around them.
#include "platform/engine/Engine.h"

namespace platform {
class BoxCollider;
}

enum class TrapRowSide { left, right, middle };

void SpawnTrapRow(platform::GameObject& root, const platform::Template& part, int count, float spacing,
                  float borderSizeX, TrapRowSide side, platform::BoxCollider* box);
