#pragma once
// The blow of a player's melee fighter.
#include "merge/MeleeAttackCheck.h"
#include "merge/pathfinding_character.h"

class PlayerAttackCheck_Melee : public MeleeAttackCheck {
  public:
    platform::Ref<pathfinding_character> pathf_Ctr;

    pathfinding_Base* Movement() const override { return pathf_Ctr.Get(); }
};
