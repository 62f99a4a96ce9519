#pragma once
// Row of jump ramps: soldiers that run over one hop and land again; nobody dies here.
#include "platform/engine/Engine.h"

namespace platform {
class BoxCollider;
}

class TrapRamp : public platform::Component {
  public:
    platform::Template rampPrefab;
    int rampNumber = 0;
    float rampBoundX = 2;
    platform::Ref<platform::BoxCollider> boxCollider;
    float jumpHeight = 1.5f;
    float timeJump = 0.4f;
    bool isTrigged = false;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void SpawnRamp();
    platform::Vec3 RampPosition(int n) const;
};
