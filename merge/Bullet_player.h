#pragma once
// The bullet of a player's ranged fighter.
#include "merge/BulletBase.h"
#include "merge/PlayerAttackCheck_Range.h"

class Bullet_player : public BulletBase {
  public:
    platform::Ref<PlayerAttackCheck_Range> player_attack_range;

    RangeAttackCheck* Shooter() const override { return player_attack_range.Get(); }
};
