#pragma once
// Row of spinning disks across part of the road, flush with one edge or in the middle.
#include "platform/engine/Engine.h"

namespace platform {
class BoxCollider;
}

class TrapSpinDiskMulti : public platform::Component {
  public:
    enum class Position : int { left = 0, right = 1, middle = 2 };
    platform::Template diskPrefab;
    int diskNumber = 0;
    Position position = Position::left;
    float destinyPopulation = 1;
    float borderSizeX = 10;
    platform::Ref<platform::BoxCollider> boxCollider;

    void Start() override;

    void SpawnFriendly();
    platform::Vec3 DiskPosition(int n) const;
};
