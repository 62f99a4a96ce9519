/*
 * Moves a shot to where its target stood at launch, raised by 0.5, and removes it on arrival, or
 * at once when there is no target. The burst and the sound belong to a touch on a crowd member; a
 * shot that ends its flight untouched vanishes without them.
 */
#include "runner/Bullet_TrapSentry.h"

#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"

using namespace platform;

void Bullet_TrapSentry::Start() {
    if (!target) {
        BulletMoveNull();
        return;
    }
    BulletMove();
}

void Bullet_TrapSentry::BulletMove() {
    GameObject* aim = target.Get();
    if (!aim) {
        BulletMoveNull();
        return;
    }
    Ref<GameObject> self(&gameObject());
    tween::DOMove(transform(), aim->transform().position() + Vec3{0, 0.5f, 0}, speed)->OnComplete([self] {
        if (self) Destroy(self.Get());
    });
}

void Bullet_TrapSentry::BulletMoveNull() {
    Destroy(&gameObject());
}

void Bullet_TrapSentry::OnTriggerEnter(Collider& other) {
    // Several members can touch one shot; the pending destroy turns the later ones away.
    if (!encounter::IsCrowdMember(other.gameObject()) || gameObject().IsDestroyRequested()) return;
    if (Impact.Valid())
        if (GameObject* fx = Instantiate(Impact)) {
            fx->transform().SetPosition(transform().position());
            fx->transform().SetRotation(Quat{});
            impact = fx;
            Destroy(fx, 1);
        }
    encounter::Sound("ExplosionGore");
    Destroy(&gameObject());
}
