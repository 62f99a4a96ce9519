#pragma once
// The flying support robot over the arena: tapped, it offers a reinforcement unit, or shows its
// bubble when the grid is full.
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"

class FlyGunDam : public platform::Component {
  public:
    static inline platform::Ref<FlyGunDam> instance;

    // The ranged and the melee look.
    platform::Ref<platform::GameObject> Gun;
    platform::Ref<platform::GameObject> Sword;
    // The full-grid bubble.
    platform::Ref<platform::GameObject> Popup_Buble;

    void Awake() override { SharedInstance::Register(instance, this); }
};
