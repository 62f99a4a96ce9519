/*
 * Stores this shooter in a Bullet's enemy_attack_range; other flights stay untouched.
 */
#include "merge/EnemyAttackCheck_Range.h"

#include "merge/Bullet.h"

void EnemyAttackCheck_Range::Arm(BulletBase& flight) {
    if (auto* own = dynamic_cast<Bullet*>(&flight)) own->enemy_attack_range = this;
}
