#pragma once
// The bullet of an enemy ranged fighter.
#include "merge/BulletBase.h"
#include "merge/EnemyAttackCheck_Range.h"

class Bullet : public BulletBase {
  public:
    platform::Ref<EnemyAttackCheck_Range> enemy_attack_range;

    RangeAttackCheck* Shooter() const override { return enemy_attack_range.Get(); }
};
