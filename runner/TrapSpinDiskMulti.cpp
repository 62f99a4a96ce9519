/*
 * Translates its own position setting into a TrapRowSide at Start and leaves the spawning,
 * shifting and box fitting to SpawnTrapRow.
 */
#include "runner/TrapSpinDiskMulti.h"

#include "platform/physics/Collider.h"
#include "runner/RowFormation.h"
#include "runner/TrapRow.h"

using namespace platform;

void TrapSpinDiskMulti::Start() {
    SpawnFriendly();
}

// Gives the plain formation slot, without the centring and edge shifts that SpawnTrapRow adds
// afterwards.
Vec3 TrapSpinDiskMulti::DiskPosition(int n) const {
    return RowFormationPosition(n, destinyPopulation);
}

void TrapSpinDiskMulti::SpawnFriendly() {
    const TrapRowSide side = position == Position::left    ? TrapRowSide::left
                             : position == Position::right ? TrapRowSide::right
                                                           : TrapRowSide::middle;
    SpawnTrapRow(gameObject(), diskPrefab, diskNumber, destinyPopulation, borderSizeX, side,
                 boxCollider.Get());
}
