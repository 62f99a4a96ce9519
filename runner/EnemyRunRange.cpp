/*
 * Fires for one shooter: the attack clip's event looks up the owning group, makes a bullet if none
 * is live, and aims it at a random crowd member.
 */
#include "runner/EnemyRunRange.h"

#include "runner/BulletRangeRun.h"
#include "runner/EncounterRig.h"
#include "runner/TrapEnemyRange.h"

using namespace platform;

void EnemyRunRange::OnAnimationEvent(const AnimationEvent& e) {
    if (e.functionName == "SpawnBullet") SpawnBullet();
}

void EnemyRunRange::SpawnBullet() {
    // A shooter that has fallen out of its group is no longer part of the fight.
    GameObject* parent = gameObject().parent();
    trapEnemy = parent ? parent->GetComponentInParent<TrapEnemyRange>() : nullptr;

    // While the last bullet still exists no second one is made; the same one is handed the current
    // group and a fresh target. With an empty crowd its target is left as it was.
    if (!Bullet_Prefab && bullet.Valid()) {
        GameObject* muzzle = SpawnPos ? SpawnPos.Get() : &gameObject();
        if (GameObject* shot = Instantiate(bullet, muzzle)) {
            shot->transform().SetLocalPosition({});
            shot->transform().SetLocalRotation(Quat{});
            Bullet_Prefab = shot;
        }
    }
    GameObject* shot = Bullet_Prefab.Get();
    if (!shot) return;
    if (auto* b = shot->GetComponent<BulletRangeRun>()) {
        b->trapEnemy = trapEnemy;
        CharacterNumberControl* crowd = encounter::Crowd();
        if (const int n = encounter::CrowdSize(crowd); n > 0)
            b->target = &crowd->transform().GetChild(Random::Range(0, n))->gameObject();
    }
}
