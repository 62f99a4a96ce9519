/*
 * Stops the crowd when its first member enters, then runs two coroutines. DelayFight ends the
 * encounter after timeDelayToCombat plus combatTime, 3.5 seconds by default, and DelayKillPlayer
 * passes that same span to its kills. Shots are asked for by the trigger callbacks, but time,
 * which Update counts down, keeps them at least Curtime apart.
 */
#include "runner/TrapSentry.h"

#include <string>

#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "runner/Bullet_TrapSentry.h"
#include "runner/EncounterRig.h"

using namespace platform;

void TrapSentry::Start() {
    time = Curtime;
    ShowCount();
}

void TrapSentry::ShowCount() {
    if (Text* t = numberText.Get()) t->text = std::to_string(playerNumberKill);
}

void TrapSentry::Update() {
    if (GameObject* aim = target.Get())
        if (Transform* head = transform().GetChild(0)) {
            const Vec3 to = aim->transform().position();
            // At less than 0.0001 units apart there is no usable direction to look in.
            if ((to - head->position()).SqrLength() > 1e-8f) head->LookAt(to);
        }
    if (time > 0) time -= Time::deltaTime();
}

void TrapSentry::OnTriggerEnter(Collider& other) {
    if (!encounter::IsCrowdMember(other.gameObject()) || isTriggered) return;
    if (Component* idle = dOTweenAnimation.Get()) Destroy(idle);
    CharacterNumberControl* crowd = encounter::Crowd();
    // Must be set before the _SpawnBullet call below, which returns at once without a target.
    target = crowd ? &crowd->gameObject() : nullptr;
    isTriggered = true;
    encounter::StopRunner();

    encounter::PullRigBefore(transform().position(), 3, timeDelayToCombat);

    if (Fx_bullet_1) Fx_bullet_1->SetActive(true);
    if (Fx_bullet_2) Fx_bullet_2->SetActive(true);
    _SpawnBullet();
    StartCoroutine(DelayFight());
    StartCoroutine(DelayKillPlayer());
}

void TrapSentry::OnTriggerStay(Collider& other) {
    // Runs for each soldier inside the trigger, so the cooldown in _SpawnBullet is what limits the
    // rate.
    if (isTriggered && encounter::IsCrowdMember(other.gameObject())) _SpawnBullet();
}

void TrapSentry::_SpawnBullet() {
    if (!target || time > 0) return;
    // One bullet at a time: a new one is made only when the last is gone; otherwise the live one
    // just gets the target again.
    if (!bullet && BulletPrefab.Valid()) {
        GameObject* muzzle = SpawnBullet.Get();
        const Vec3 at = muzzle ? muzzle->transform().position() : transform().position();
        if (GameObject* shot = Instantiate(BulletPrefab, muzzle ? muzzle : &gameObject())) {
            shot->transform().SetPosition(at);
            shot->transform().SetRotation(Quat{});
            bullet = shot;
        }
        encounter::Sound("Laser");
    }
    if (GameObject* shot = bullet.Get())
        if (auto* b = shot->GetComponent<Bullet_TrapSentry>()) b->target = target;
    time = Curtime;
}

Coroutine TrapSentry::DelayFight() {
    co_await WaitForSeconds{timeDelayToCombat};
    if (CharacterNumberControl* crowd = encounter::Crowd())
        encounter::SetFlags(crowd->gameObject(), false, true);
    co_await WaitForSeconds{combatTime};

    CharacterNumberControl* crowd = encounter::Crowd();
    // An empty crowd ends the coroutine here, with the turret still shown and no EndEncounter.
    if (encounter::CrowdSize(crowd) == 0) co_return;
    encounter::EndEncounter(*crowd, *this, 0, 0.5f);
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(false);
}

Coroutine TrapSentry::DelayKillPlayer() {
    co_await NextFrame{};
    co_await encounter::KillSoldiersOverTime(
        playerNumberKill, combatTime + timeDelayToCombat, [this] { ShowCount(); }, nullptr);
}
