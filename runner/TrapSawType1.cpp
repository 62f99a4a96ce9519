/*
 * Puts the saw at local x -3.5 or 3.5 at Start and keeps its y and z.
 */
#include "runner/TrapSawType1.h"

using namespace platform;

void TrapSawType1::Start() {
    if (!saw) return;
    Vec3 p = saw->transform().localPosition();
    p.x = kind == KindSawType1::left ? -3.5f : 3.5f;
    saw->transform().SetLocalPosition(p);
}
