// Minimal: the owning area completes this.
#pragma once
// The shot of an player's ranged fighter: one homing bullet at a time.
#include "platform/engine/Engine.h"

class pathfinding_character;
namespace Quarrytide::Character {
class Class_Character;
}

class PlayerAttackCheck_Range : public platform::Component {
  public:
    platform::Ref<pathfinding_character> pathf_Ctr;
    platform::Ref<Quarrytide::Character::Class_Character> class_ctr;
    float damage = 0;
    platform::Ref<platform::GameObject> Parent;
    platform::Template bullet;
    platform::Ref<platform::GameObject> BulletSpawn;
    platform::Ref<platform::GameObject> spawnBullet;

    // Called by the unit's attack animation at the moment of the shot.
    void SpawnBullet();
};
