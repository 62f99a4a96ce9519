/*
 * Flies a bullet in 0.2 s to a point 0.5 above where its target stood at launch, while Update
 * keeps turning it toward the target's current position. A missing shooter or target at the start,
 * a touch on a crowd member or the end of the flight destroys the object. The burst is left to
 * OnDisable, so none of these paths has to spawn it.
 */
#include "runner/BulletRangeRun.h"

#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"
#include "runner/TrapEnemyRange.h"

using namespace platform;

void BulletRangeRun::Start() {
    if (!trapEnemy) {
        Destroy(&gameObject());
        return;
    }
    if (!target) {
        BulletMoveNull();
        return;
    }
    BulletMove();
}

void BulletRangeRun::BulletMove() {
    GameObject* aim = target.Get();
    if (!aim) {
        BulletMoveNull();
        return;
    }
    // A touch may destroy the bullet first, so the callback tests a Ref instead of using this.
    Ref<GameObject> self(&gameObject());
    tween::DOMove(transform(), aim->transform().position() + Vec3{0, 0.5f, 0}, 0.2f)->OnComplete([self] {
        encounter::ShowAlert();
        if (self) Destroy(self.Get());
    });
}

void BulletRangeRun::BulletMoveNull() {
    Destroy(&gameObject());
}

void BulletRangeRun::Update() {
    if (GameObject* aim = target.Get()) {
        const Vec3 to = aim->transform().position();
        // Closer than 0.0001 there is no direction to look along.
        if ((to - transform().position()).SqrLength() > 1e-8f) transform().LookAt(to);
    }
}

void BulletRangeRun::OnTriggerEnter(Collider& other) {
    if (encounter::IsCrowdMember(other.gameObject())) Destroy(&gameObject());
}

void BulletRangeRun::OnDisable() {
    // One burst per bullet, whether it hit, timed out or went with its shooter.
    if (impactShown_ || !Impact.Valid()) return;
    impactShown_ = true;
    if (GameObject* fx = Instantiate(Impact)) {
        fx->transform().SetPosition(transform().position());
        fx->transform().SetRotation(Quat{});
        impact = fx;
        Destroy(fx, 0.5f);
    }
}
