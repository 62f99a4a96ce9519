/*
 * Moves its object to world x -radiusTrap or radiusTrap at Start.
 */
#include "runner/TrapSpin.h"

using namespace platform;

void TrapSpin::Start() {
    Vec3 p = transform().position();
    p.x = position == Position::left ? -radiusTrap : radiusTrap;
    transform().SetPosition(p);
}
