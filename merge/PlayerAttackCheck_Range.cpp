// Minimal: the owning area completes this.
#include "merge/PlayerAttackCheck_Range.h"

void PlayerAttackCheck_Range::SpawnBullet() {
    // The bullet itself comes with the fighters; until then a shot makes nothing.
}
