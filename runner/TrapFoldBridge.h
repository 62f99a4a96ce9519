#pragma once
// A bridge that folds away under the crowd once it steps on the button, opening the pits on both
// sides; the middle stays walkable. The trap brings its own floor.
#include "platform/engine/Engine.h"

namespace platform {
class BoxCollider;
class Renderer;
}  // namespace platform

class TrapFoldBridge : public platform::Component {
  public:
    bool isTriggered = false;
    platform::Ref<platform::BoxCollider> leftPit;
    platform::Ref<platform::BoxCollider> rightPit;
    platform::Ref<platform::BoxCollider> MiddlePit;
    platform::Ref<platform::GameObject> farBridge;
    platform::Ref<platform::GameObject> nearBridge;
    platform::Ref<platform::GameObject> button;
    platform::Ref<platform::Renderer> buttonRenderer;

    void OnTriggerEnter(platform::Collider& other) override;
};
