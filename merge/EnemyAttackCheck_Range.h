#pragma once
// The shot of an enemy ranged fighter.
#include "merge/RangeAttackCheck.h"
#include "merge/pathfinding_Enemy.h"

class EnemyAttackCheck_Range : public RangeAttackCheck {
  public:
    platform::Ref<pathfinding_Enemy> pathf_enemy;

    pathfinding_Base* Movement() const override { return pathf_enemy.Get(); }

  protected:
    void Arm(BulletBase& flight) override;
};
