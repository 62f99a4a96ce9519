/*
 * Places two saws across the road at Start by setting their local x alone.
 */
#include "runner/TrapSawType2.h"

using namespace platform;

namespace {
void SetLocalX(const Ref<GameObject>& go, float x) {
    if (!go) return;
    Vec3 p = go->transform().localPosition();
    p.x = x;
    go->transform().SetLocalPosition(p);
}
}  // namespace

void TrapSawType2::Start() {
    switch (kind) {
        case KindOfSawType2::left:
            SetLocalX(saw1, -3.5f);
            SetLocalX(saw2, -0.5f);
            break;
        case KindOfSawType2::right:
            SetLocalX(saw1, 3.5f);
            SetLocalX(saw2, 0.5f);
            break;
        // For left and right saw1 is the outer saw and saw2 the one near the middle; here they
        // take opposite edges, saw1 on the right.
        case KindOfSawType2::bothSide:
            SetLocalX(saw1, 3.5f);
            SetLocalX(saw2, -3.5f);
            break;
    }
}
