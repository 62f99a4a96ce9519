#pragma once
// How encounters and traps reach the player rig: through the hub when it is wired, otherwise the
// scene's only crowd and movers. Every reach may come back empty (a test scene, a torn-down rig).
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"
#include "screens/Music.h"
#include "screens/UiManager.h"
#include "screens/Vibrationsoft.h"

namespace encounter {

inline CharacterNumberControl* Crowd() {
    if (PlayerManager* pm = PlayerManager::instance.Get())
        if (CharacterNumberControl* c = pm->characterNumberControl.Get()) return c;
    return platform::FindObjectOfType<CharacterNumberControl>();
}

inline PlayerMoveController* Steering() {
    if (PlayerManager* pm = PlayerManager::instance.Get())
        if (PlayerMoveController* c = pm->playerMoveController.Get()) return c;
    return platform::FindObjectOfType<PlayerMoveController>();
}

inline PlayerMoveForward* Forward() {
    if (PlayerManager* pm = PlayerManager::instance.Get())
        if (PlayerMoveForward* f = pm->playerMoveForward.Get()) return f;
    return platform::FindObjectOfType<PlayerMoveForward>();
}

inline int CrowdSize(const CharacterNumberControl* crowd) {
    return crowd ? crowd->transform().childCount() : 0;
}

inline bool IsCrowdMember(const platform::GameObject& go) {
    return go.CompareTag("Player");
}

// Holds the rig where it stands: no steering, no forward run.
inline void StopRunner() {
    if (PlayerMoveController* s = Steering()) s->availableToMove = false;
    if (PlayerMoveForward* f = Forward()) f->moveSpeed = 0;
}

// Lets the rig run on at its normal pace.
inline void ReleaseRunner() {
    if (PlayerMoveForward* f = Forward()) f->moveSpeed = f->defaultMoveSpeed;
    if (PlayerMoveController* s = Steering()) s->availableToMove = true;
}

// Countdowns add up float frame times; what is left after the last whole frame may sit a hair above
// zero, and that counts as run out rather than costing a frame.
inline bool RunOut(float countdown) {
    return countdown <= 1e-4f;
}

inline MotionController* Motion(const platform::GameObject& go) {
    return go.GetComponent<MotionController>();
}

// Run and attack flags of every child of `group` (a crowd or an enemy group).
inline void SetFlags(const platform::GameObject& group, bool run, bool attack) {
    const platform::Transform& t = group.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (MotionController* m = Motion(t.GetChild(i)->gameObject())) {
            m->SetBoolRun(run);
            m->SetBoolAtk(attack);
        }
}

// The red flash over the screen each time the crowd loses a member; switched off first so a
// flash still showing starts over.
inline void ShowAlert() {
    if (UiManager* ui = UiManager::instance.Get())
        if (platform::GameObject* alert = ui->AlertFilter.Get()) {
            alert->SetActive(false);
            alert->SetActive(true);
        }
}

inline void Vibrate() {
    if (Vibrationsoft* v = Vibrationsoft::instance.Get()) v->CallbackVibration();
}

inline void Sound(const std::string& name) {
    if (Music* m = Music::instance.Get()) m->CallbackMusic(name);
}

// Starts the crowd's re-forming on `host`, which may be a trap that outlives the crowd or not.
inline void ResetCrowd(platform::Component& host, float delay) {
    CharacterNumberControl* crowd = Crowd();
    if (crowd && host.gameObject().activeInHierarchy()) host.StartCoroutine(crowd->ResetPos(delay));
}

inline void RecalculateBounds(float delay) {
    if (PlayerMoveController* s = Steering())
        if (s->gameObject().activeInHierarchy()) s->StartCoroutine(s->CalculateBound(delay));
}

inline void DestroyChildrenNow(platform::GameObject& go) {
    platform::Transform& t = go.transform();
    while (t.childCount() > 0) platform::DestroyImmediate(&t.GetChild(t.childCount() - 1)->gameObject());
}

inline void ShiftChildrenX(platform::GameObject& go, float dx) {
    platform::Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        platform::Transform* c = t.GetChild(i);
        c->SetLocalPosition(c->localPosition() + platform::Vec3{dx, 0, 0});
    }
}

// Replaces the children of `root` with `count` copies of `part` in the row formation.
void FillRows(platform::GameObject& root, const platform::Template& part, int count, float spacing);

// An enemy group's members: FillRows, then the rows shift half a place when the count is even or
// takes more than one row.
void SpawnEnemyRows(platform::GameObject& group, const platform::Template& enemy, int count, float spacing);

// The rig slides, over `seconds`, to stand `gap` before `point`: the steering on the road's
// centre line, the crowd in line with the point.
void PullRigBefore(const platform::Vec3& point, float gap, float seconds);

// Kills `kills` soldiers off the back of the crowd, one every `seconds / (kills + 1)`, counting
// `kills` down. `afterKill` runs after each; once the crowd is gone `onWiped` runs, then the
// steering is handed back. Ends when the kills are done or the crowd is gone.
platform::Coroutine KillSoldiersOverTime(int& kills, float seconds, std::function<void()> afterKill,
                                         std::function<void()> onWiped);

// The crowd won against `host`: it runs on, re-forms after `resetDelay`, and the host's object
// goes after `destroyDelay`.
void EndEncounter(CharacterNumberControl& crowd, platform::Component& host, float resetDelay,
                  float destroyDelay);

}  // namespace encounter
