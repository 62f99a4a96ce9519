/*
 * Links a new Bullet_player to its shooter; other bullet types are left alone.
 */
#include "merge/PlayerAttackCheck_Range.h"

#include "merge/Bullet_player.h"

void PlayerAttackCheck_Range::Arm(BulletBase& flight) {
    if (auto* own = dynamic_cast<Bullet_player*>(&flight)) own->player_attack_range = this;
}
