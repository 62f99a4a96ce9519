#include "runner/TrapGateTrigger.h"

#include "platform/tween/TransformTweens.h"

using namespace platform;

void TrapGateTrigger::OnTriggerEnter(Collider& /*other*/) {
    // Whatever passes first opens the gate, crowd or not.
    if (isTriggered) return;
    isTriggered = true;
    if (gateLeft) tween::DORotate(gateLeft->transform(), {0, 0, -90}, 1);
    if (gateRight) tween::DORotate(gateRight->transform(), {0, 0, 90}, 1);
}
