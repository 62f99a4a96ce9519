#pragma once
// On any deadly part of a trap (blade, saw, spike, hammer, wall, thorn, club, disk): every crowd
// member that touches it dies.
#include "platform/engine/Engine.h"

class TrapCollision : public platform::Component {
  public:
    float timeDelayResetPos = 0.5f;

    void OnTriggerEnter(platform::Collider& other) override;
};
