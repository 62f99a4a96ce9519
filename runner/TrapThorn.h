#pragma once
// Row of thorns across part of the road, flush with one edge or in the middle.
#include "platform/engine/Engine.h"

namespace platform {
class BoxCollider;
}

class TrapThorn : public platform::Component {
  public:
    enum class Position : int { left = 0, right = 1, middle = 2 };
    platform::Template rampPrefab;  // one thorn
    int thornNumber = 0;
    float thornBoundX = 1;
    float borderSizeX = 10;
    platform::Ref<platform::BoxCollider> boxCollider;
    Position position = Position::left;

    void Start() override;

    void SpawnRamp();
    platform::Vec3 ThornPosition(int n) const;
};
