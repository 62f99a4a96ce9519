/*
 * Reacts once, to the first crowd member on the trigger, by swapping the pit colliders and then
 * playing the folding, the button press and the colour change.
 */
#include "runner/TrapFoldBridge.h"

#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"

using namespace platform;

void TrapFoldBridge::OnTriggerEnter(Collider& other) {
    if (isTriggered || !encounter::IsCrowdMember(other.gameObject())) return;
    isTriggered = true;
    // Colliders switch immediately, while the two bridge halves need a second to turn, so the
    // floor changes before the folding is finished.
    if (BoxCollider* c = leftPit.Get()) c->SetEnabled(true);
    if (BoxCollider* c = rightPit.Get()) c->SetEnabled(true);
    if (BoxCollider* c = MiddlePit.Get()) c->SetEnabled(false);
    if (farBridge) tween::DOLocalRotate(farBridge->transform(), {90, 0, 0}, 1);
    if (nearBridge) tween::DOLocalRotate(nearBridge->transform(), {-90, 0, 0}, 1);
    if (button) tween::DOLocalMoveY(button->transform(), -0.13f, 1);
    if (Renderer* r = buttonRenderer.Get())
        if (MaterialPtr m = r->material()) m->SetColor(Color::Red());
}
