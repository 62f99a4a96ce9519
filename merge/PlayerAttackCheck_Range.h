#pragma once
// The shot of a player's ranged fighter.
#include "merge/RangeAttackCheck.h"
#include "merge/pathfinding_character.h"

class PlayerAttackCheck_Range : public RangeAttackCheck {
  public:
    platform::Ref<pathfinding_character> pathf_Ctr;

    pathfinding_Base* Movement() const override { return pathf_Ctr.Get(); }

  protected:
    void Arm(BulletBase& flight) override;
};
