#pragma once
// Wall of 1 to 8 units standing flush with one edge of the road.
#include "platform/engine/Engine.h"

class TrapWallGroup : public platform::Component {
  public:
    enum class KindOfTrapWall : int { left = 0, right = 1 };
    // Wall templates by length in units; each carries a box collider as long as the wall.
    platform::Template wall1m, wall2m, wall3m, wall4m, wall5m, wall6m, wall7m, wall8m;
    int length = 0;
    KindOfTrapWall kind = KindOfTrapWall::left;

    void Start() override;
};
