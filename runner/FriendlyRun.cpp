/*
 * Turns a waiting soldier into a crowd member on first touch; afterwards the join trigger and this
 * component go, but the soldier stays.
 */
#include "runner/FriendlyRun.h"

#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"

using namespace platform;

void FriendlyRun::OnTriggerEnter(Collider& other) {
    if (!encounter::IsCrowdMember(other.gameObject()) || isTriggered) return;
    CharacterNumberControl* crowd = encounter::Crowd();
    // Checked before the flag is set, so a touch with no crowd leaves the soldier free to join
    // later.
    if (!crowd) return;
    isTriggered = true;

    GameObject& soldier = gameObject();
    soldier.transform().SetParent(&crowd->transform());
    // From now on traps, enemies and the grid must see it as one of the crowd.
    soldier.SetTag("Player");
    crowd->Enlist(soldier, kindOfFriendly != KindOfFriendly::ranged);
    MotionController* motion = motionController ? motionController.Get() : encounter::Motion(soldier);
    if (motion) motion->SetBoolRun(true);
    tween::DOLocalMove(soldier.transform(), crowd->CharacterPosition(crowd->transform().childCount() - 1),
                       0.2f);
    // The slide takes 0.2 s, so measuring after 0.3 s finds the soldier in its final place.
    encounter::RecalculateBounds(0.3f);
    encounter::Sound("bonus_soldier_Merge");
    encounter::Vibrate();
    if (joinTrigger) Destroy(joinTrigger.Get());
    Destroy(this, 3);
}
