#pragma once
// Switches its object off a fixed time after each time it is switched on (pooled effects).
#include "platform/engine/Engine.h"

class DeacticePooledObject : public platform::Component {
  public:
    float delayTime = 2;

    void OnEnable() override;

  private:
    platform::Coroutine SwitchOffLater();
};
