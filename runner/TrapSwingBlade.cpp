/*
 * Turns the whole trap to face its side at Start, then swings the blade endlessly, one second each
 * way.
 */
#include "runner/TrapSwingBlade.h"

#include "platform/tween/TransformTweens.h"

using namespace platform;

void TrapSwingBlade::Start() {
    const bool left = position == Position::left;
    Vec3 e = transform().localEulerAngles();
    e.y = left ? 180.f : 0.f;
    transform().SetLocalEulerAngles(e);
    if (blade)
        tween::DOLocalRotate(blade->transform(), {0, left ? -90.f : 90.f, 0}, 1)
            ->SetLoops(-1, LoopType::Yoyo);
}
