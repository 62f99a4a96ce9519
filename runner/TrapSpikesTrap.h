#pragma once
// Spikes that spring up when the crowd steps on the button in front of them.
#include "platform/engine/Engine.h"

namespace platform {
class Renderer;
}

class TrapSpikesTrap : public platform::Component {
  public:
    platform::Ref<platform::GameObject> spike1;
    platform::Ref<platform::GameObject> spike2;
    platform::Ref<platform::GameObject> button;
    platform::Ref<platform::Renderer> buttonRenderer;
    bool isTriggered = false;

    void OnTriggerEnter(platform::Collider& other) override;
};
