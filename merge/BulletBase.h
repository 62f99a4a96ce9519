#pragma once
// A homing bullet of a ranged fighter: it flies `speed` world units every frame at the shooter's
// current target, with no time or range limit, until it hits that target or the target is gone.
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

class RangeAttackCheck;

class BulletBase : public platform::Component {
  public:
    platform::Ref<platform::GameObject> target;
    // World units per frame, whatever the frame's length.
    float speed = 0;
    platform::Template Fx_Impact;
    platform::Ref<platform::GameObject> Fx;
    platform::Ref<platform::GameObject> Parent;
    float TimeDestroy = 1;

    // The ranged attack that fired this bullet, if any.
    virtual RangeAttackCheck* Shooter() const = 0;

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

  private:
    void Impact();
};
