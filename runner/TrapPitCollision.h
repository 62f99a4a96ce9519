#pragma once
// Inside a pit: a crowd member that steps in falls away and dies.
#include "platform/engine/Engine.h"

class TrapPitCollision : public platform::Component {
  public:
    float downTime = 1;
    float downHeigt = -5;
    float downFar = 2;

    void OnTriggerEnter(platform::Collider& other) override;
};
