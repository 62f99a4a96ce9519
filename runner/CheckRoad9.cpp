/*
 * Chooses, as crowd members enter the trigger, between a sprint and a last obstacle, and resets
 * the road curve either way. The obstacle path sets isTriggered, which shuts out later members
 * until a round restart clears it. The restart subscription lasts from OnEnable to OnDisable.
 */
#include "runner/CheckRoad9.h"

#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "platform/physics/Collider.h"
#include "runner/EncounterRig.h"
#include "track/CurveWorld.h"
#include "track/MapManager.h"

using namespace platform;

void CheckRoad9::OnEnable() {
    restartSub_ = EventManager::OnRestartRound.Subscribe([this] { RestartCheck(); });
}

void CheckRoad9::OnDisable() {
    EventManager::OnRestartRound.Unsubscribe(restartSub_);
    restartSub_ = 0;
}

void CheckRoad9::RestartCheck() {
    isTriggered = false;
}

void CheckRoad9::OnTriggerEnter(Collider& other) {
    if (!encounter::IsCrowdMember(other.gameObject()) || isTriggered) return;
    CharacterNumberControl* crowd = encounter::Crowd();
    // Ten soldiers at level 30 sprint, as do fifty at level 9; eleven at level 10 get the
    // obstacle.
    if (encounter::CrowdSize(crowd) <= 10 || VariableSystem::currentLevel() < 10) {
        // Every member that comes through asks again; the sprint is a fixed speed, not a doubling.
        if (PlayerMoveForward* forward = encounter::Forward()) forward->SpeedUp();
        if (crowd) {
            Transform& t = crowd->transform();
            for (int i = 0; i < t.childCount(); ++i)
                if (MotionController* m = encounter::Motion(t.GetChild(i)->gameObject()))
                    if (Animator* anim = m->animator.Get()) anim->speed = 2;
        }
    } else {
        if (MapManager* map = MapManager::instance.Get()) map->SpawnFinalObstacle();
        isTriggered = true;
    }
    if (CurveWorld* curve = CurveWorld::instance.Get()) curve->SmoothResetCurve();
}
