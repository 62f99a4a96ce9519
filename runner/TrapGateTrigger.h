#pragma once
// Two gate leaves that swing open the first time anything passes.
#include "platform/engine/Engine.h"

class TrapGateTrigger : public platform::Component {
  public:
    platform::Ref<platform::GameObject> gateLeft;
    platform::Ref<platform::GameObject> gateRight;
    bool isTriggered = false;

    void OnTriggerEnter(platform::Collider& other) override;
};
