// Minimal: the owning area completes this.
#pragma once
// The blow of an player's melee fighter: a trigger volume its attack animation swings at the target.
#include "platform/engine/Engine.h"

class pathfinding_character;
namespace Quarrytide::Character {
class Class_Character;
}

class PlayerAttackCheck_Melee : public platform::Component {
  public:
    platform::Ref<pathfinding_character> pathf_Ctr;
    platform::Ref<Quarrytide::Character::Class_Character> class_ctr;
    platform::Template Fx_Impact;
    platform::Ref<platform::GameObject> Fx;
    float damage = 0;
    float timeDestroy = 1;
};
