#pragma once
// Carries the whole player rig forward along the track.
#include "platform/engine/Engine.h"

class PlayerMoveForward : public platform::Component {
  public:
    float moveSpeed = 10;
    float defaultMoveSpeed = 10;

    void Update() override;
    void ResetSpeed();
    // The sprint before the track end.
    void SpeedUp();
};
