#pragma once
// The blow of a melee fighter, either side: a trigger volume that the attack animation swings at
// the target. Each time the volume meets the target's body (or the body of a unit of the same
// template) is one blow.
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

class pathfinding_Base;
namespace Quarrytide::Character {
class Class_Character;
}

class MeleeAttackCheck : public platform::Component {
  public:
    platform::Ref<Quarrytide::Character::Class_Character> class_ctr;
    platform::Template Fx_Impact;
    platform::Ref<platform::GameObject> Fx;
    float damage = 0;
    float timeDestroy = 1;

    // The unit's movement component, which holds the target.
    virtual pathfinding_Base* Movement() const = 0;

    // Takes the unit's current attack again.
    void Set_target();

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
