#pragma once
// The shot of a ranged fighter, either side: one homing bullet at a time, fired by the attack
// animation while the fighter stands.
#include "platform/engine/Engine.h"

class pathfinding_Base;
class BulletBase;
namespace Quarrytide::Character {
class Class_Character;
}

class RangeAttackCheck : public platform::Component {
  public:
    platform::Ref<Quarrytide::Character::Class_Character> class_ctr;
    float damage = 0;
    // Its heading turns the impact effects of this fighter's bullets.
    platform::Ref<platform::GameObject> Parent;
    platform::Template bullet;
    // The bullet in flight, if any.
    platform::Ref<platform::GameObject> BulletSpawn;
    // The muzzle.
    platform::Ref<platform::GameObject> spawnBullet;

    virtual pathfinding_Base* Movement() const = 0;

    // Called through the unit's Class_Character by the attack animation at the moment of the shot.
    void SpawnBullet();
    // Takes the unit's current attack again.
    void Set_Damage();
    bool HasBulletInFlight() const;

    void Update() override;

  protected:
    // Tells a new bullet who fired it.
    virtual void Arm(BulletBase& flight) = 0;
};
