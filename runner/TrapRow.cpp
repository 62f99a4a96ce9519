/*
 * Fills the root with parts, centres an even row by half a spacing, moves it to the chosen edge
 * and sizes the box to match; middle skips the edge move.
 */
#include "runner/TrapRow.h"

#include "platform/physics/Collider.h"
#include "runner/EncounterRig.h"

using namespace platform;

void SpawnTrapRow(GameObject& root, const Template& part, int count, float spacing, float borderSizeX,
                  TrapRowSide side, BoxCollider* box) {
    encounter::FillRows(root, part, count, spacing);
    if (root.transform().childCount() % 2 == 0) encounter::ShiftChildrenX(root, spacing / 2);

    const float n = static_cast<float>(count);
    // Half the row minus half the road: how far the row moves to sit against the edge.
    const float edge = n / 2 - borderSizeX / 2;
    float centerX = 0;
    if (side == TrapRowSide::left) {
        // With 4 parts, spacing 1 and a road 10 wide, edge is 2 - 5 = -3, so the row covers -5 to
        // -1.
        encounter::ShiftChildrenX(root, edge);
        centerX = edge;
    } else if (side == TrapRowSide::right) {
        encounter::ShiftChildrenX(root, -edge);
        centerX = -edge;
    }
    if (box) {
        box->size = {spacing * n, 1, 1};
        box->center = {centerX, box->center.y, box->center.z};
    }
}
