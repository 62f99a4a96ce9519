/*
 * Shared steps of an encounter: lay out rows of pieces or enemies, bring the runner up to a spot,
 * kill soldiers at an even pace and hand control back. The functions here keep no state between
 * calls; they look up the crowd and the steering when needed, and the kill loop looks the crowd up
 * again each frame because it may be gone after a wait.
 */
#include "runner/EncounterRig.h"

#include <algorithm>

#include "platform/tween/TransformTweens.h"
#include "runner/RowFormation.h"

using namespace platform;

namespace encounter {

void FillRows(GameObject& root, const Template& part, int count, float spacing) {
    // Old pieces go even when the template is not valid; SpawnEnemyRows counts the children
    // straight after.
    DestroyChildrenNow(root);
    if (part.Valid())
        for (int n = 0; n < count; ++n)
            if (GameObject* piece = Instantiate(part, &root))
                piece->transform().SetLocalPosition(RowFormationPosition(n, spacing));
}

void SpawnEnemyRows(GameObject& group, const Template& enemy, int count, float spacing) {
    FillRows(group, enemy, count, spacing);
    const int spawned = group.transform().childCount();
    // Three enemies stay put; 4 or 11 move half a spacing in x.
    if (spawned % 2 == 0 || spawned > 10) ShiftChildrenX(group, spacing / 2);
}

void PullRigBefore(const Vec3& point, float gap, float seconds) {
    if (PlayerMoveController* steering = Steering())
        tween::DOMove(steering->transform(), {0, 0, point.z - gap}, seconds)->SetEase(Ease::Linear);
    if (CharacterNumberControl* crowd = Crowd())
        tween::DOMove(crowd->transform(), {point.x, point.y, point.z - gap}, seconds)->SetEase(Ease::Linear);
}

// kills is the caller's own counter, held by reference across frames, so it must outlive the
// coroutine.
Coroutine KillSoldiersOverTime(int& kills, float seconds, std::function<void()> afterKill,
                               std::function<void()> onWiped) {
    // A count below zero kills nobody (and must not divide by zero).
    const float interval = seconds / static_cast<float>(std::max(kills, 0) + 1);
    float countdown = interval;
    for (;;) {
        CharacterNumberControl* crowd = Crowd();
        if (RunOut(countdown) && kills > 0 && CrowdSize(crowd) > 0) {
            Transform& members = crowd->transform();
            crowd->DestroyAndRemoveFromList(&members.GetChild(members.childCount() - 1)->gameObject());
            ShowAlert();
            --kills;
            if (afterKill) afterKill();
            Vibrate();
            countdown = interval;
            if (CrowdSize(crowd) == 0) {
                crowd->CheckLose();
                if (onWiped) onWiped();
                if (PlayerMoveController* steering = Steering()) steering->availableToMove = true;
            }
        }
        countdown -= Time::deltaTime();
        if (countdown < 0 && (kills <= 0 || CrowdSize(Crowd()) == 0)) co_return;
        co_await NextFrame{};
    }
}

void EndEncounter(CharacterNumberControl& crowd, Component& host, float resetDelay, float destroyDelay) {
    SetFlags(crowd.gameObject(), true, false);
    ReleaseRunner();
    ResetCrowd(host, resetDelay);
    // The reset was handed this host, so destroyDelay has to leave time for resetDelay.
    Destroy(&host.gameObject(), destroyDelay);
}

}  // namespace encounter
