#pragma once
// The blow of an enemy melee fighter.
#include <vector>

#include "merge/MeleeAttackCheck.h"
#include "merge/pathfinding_Enemy.h"

class EnemyAttackCheck_Melee : public MeleeAttackCheck {
  public:
    platform::Ref<pathfinding_Enemy> pathf_enemy;

    pathfinding_Base* Movement() const override { return pathf_enemy.Get(); }

    // The component's child transforms, in child order.
    std::vector<platform::Transform*> SendPos() const;
};
