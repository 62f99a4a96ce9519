/*
 * Maps its position setting to a TrapRowSide at Start and has SpawnTrapRow build the row and fit
 * the box.
 */
#include "runner/TrapThorn.h"

#include "platform/physics/Collider.h"
#include "runner/RowFormation.h"
#include "runner/TrapRow.h"

using namespace platform;

void TrapThorn::Start() {
    SpawnRamp();
}

// The slot before any shift: n = 3 at spacing 1 gives x = -2, and SpawnTrapRow may move the thorn
// from there.
Vec3 TrapThorn::ThornPosition(int n) const {
    return RowFormationPosition(n, thornBoundX);
}

void TrapThorn::SpawnRamp() {
    const TrapRowSide side = position == Position::left    ? TrapRowSide::left
                             : position == Position::right ? TrapRowSide::right
                                                           : TrapRowSide::middle;
    SpawnTrapRow(gameObject(), rampPrefab, thornNumber, thornBoundX, borderSizeX, side, boxCollider.Get());
}
