// Minimal: the owning area completes this.
#include "merge/EnemyAttackCheck_Range.h"

void EnemyAttackCheck_Range::SpawnBullet() {
    // The bullet itself comes with the fighters; until then a shot makes nothing.
}
