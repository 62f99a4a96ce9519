/*
 * Takes a soldier out of the crowd, then lets its body fall while the rest close up.
 */
#include "runner/TrapPitCollision.h"

#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"

using namespace platform;

void TrapPitCollision::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    CharacterNumberControl* crowd = encounter::Crowd();
    if (!crowd || !encounter::IsCrowdMember(go) || go.parent() != &crowd->gameObject()) return;
    crowd->DestroyAndRemoveFromList(&go);
    // The body drops down and a little on, into the pit.
    tween::DOMoveY(go.transform(), downHeigt, downTime);
    // Measured from the pit, not the soldier, so bodies end at the same z wherever they stepped
    // in.
    tween::DOMoveZ(go.transform(), transform().position().z + downFar, downTime);
    crowd->CheckLose();
    encounter::Sound("Pain");
    encounter::Vibrate();
    // Twice the fall time, so the body is down before the crowd re-forms.
    encounter::ResetCrowd(*this, downTime * 2);
    encounter::RecalculateBounds(0);
    encounter::ShowAlert();
}
