/*
 * Springs both spikes and presses the button once, on the first crowd contact; isTriggered blocks
 * later ones.
 */
#include "runner/TrapSpikesTrap.h"

#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"

using namespace platform;

void TrapSpikesTrap::OnTriggerEnter(Collider& other) {
    if (isTriggered || !encounter::IsCrowdMember(other.gameObject())) return;
    isTriggered = true;
    if (spike1) tween::DOLocalRotate(spike1->transform(), {0, 0, -90}, 0.5f);
    if (spike2) tween::DOLocalRotate(spike2->transform(), {0, 0, -90}, 0.5f);
    // The target is a whole local position, so x and z go to 0 as well as y to -0.13.
    if (button) tween::DOLocalMove(button->transform(), {0, -0.13f, 0}, 0.2f);
    if (Renderer* r = buttonRenderer.Get())
        if (MaterialPtr m = r->material()) m->SetColor(Color::Red());
}
