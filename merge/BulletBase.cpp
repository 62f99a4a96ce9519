/*
 * Steers a bullet each frame toward whatever its shooter is chasing and settles the hit when its
 * trigger meets that target. Both paths reach the side, target and motion through the shooter's
 * pathfinding_Base, and neither acts while battle::FightReferee() gives nothing.
 */
#include "merge/BulletBase.h"

#include "merge/Class_Character.h"
#include "merge/FightRules.h"
#include "merge/RangeAttackCheck.h"
#include "merge/pathfinding_Base.h"
#include "runner/MotionController.h"
#include "screens/Music.h"
#include "screens/Vibrationsoft.h"

using platform::GameObject;
using platform::Vec3;

namespace {

// Bullets aim at the chest, not the feet.
constexpr Vec3 kAimRaise{0, 1, 0};
constexpr float kTinyLength = 1e-5f;

void PlayExplosion() {
    if (Music* music = Music::instance.Get()) music->CallbackMusic("ExplosionGore");
}

}  // namespace

void BulletBase::Update() {
    RangeAttackCheck* shooter = Shooter();
    // Without a shooter or a referee the bullet stays where it is; it is not destroyed.
    if (!shooter || !battle::FightReferee()) return;
    pathfinding_Base* movement = shooter->Movement();
    // Follows the shooter's change of target, but a bullet whose own target is already gone takes
    // no new one and ends below.
    if (target && movement) target = movement->target;
    GameObject* goal = target.Get();
    if (!goal) {
        platform::Destroy(&gameObject());
        return;
    }
    Vec3 here = transform().position();
    Vec3 aim = goal->transform().position() + kAimRaise - here;
    float length = aim.Length();
    // With speed 0.5 and an aim of (3, 4, 0), the length is 5 and the step (0.3, 0.4, 0). A
    // near-zero length gives no step instead of a division by zero.
    Vec3 direction = length > kTinyLength ? aim / length : Vec3::Zero();
    transform().SetPosition(here + direction * speed);
    transform().LookAt(goal->transform().position());
}

void BulletBase::OnTriggerEnter(platform::Collider& other) {
    RangeAttackCheck* shooter = Shooter();
    pathfinding_Base* movement = shooter ? shooter->Movement() : nullptr;
    // A bullet already due for destruction may still touch something; this keeps it from striking
    // twice.
    if (!movement || !battle::FightReferee() || gameObject().IsDestroyRequested()) return;
    battle::MyType side = movement->Side();
    if (!other.gameObject().CompareTag(battle::OpponentTag(side))) return;

    GameObject* goal = movement->target.Get();
    if (!goal) {
        // The shooter has lost its target: a harmless puff.
        PlayExplosion();
        platform::Destroy(&gameObject());
        return;
    }
    // Anyone else in the way, unless made from the target's template, lets the bullet through.
    if (other.gameObject().name() != goal->name()) return;

    auto* victim = goal->GetComponent<Quarrytide::Character::Class_Character>();
    // Kill follows only when Strike returns true. A target without a Class_Character takes no
    // damage, yet still ends the bullet.
    if (victim && battle::Strike(side, *victim, shooter->damage)) {
        battle::Kill(side, *goal);
        if (GameObject* fx = movement->BulletEffect()) fx->SetActive(false);
        if (MotionController* motion = movement->Motion()) {
            motion->SetBoolRun(false);
            motion->SetBoolAtk(false);
        }
    }
    Impact();
    if (Vibrationsoft* haptics = Vibrationsoft::instance.Get()) haptics->CallbackVibration();
    PlayExplosion();
    platform::Destroy(&gameObject());
}

void BulletBase::Impact() {
    if (!Fx_Impact.Valid()) return;
    platform::Quat turn = platform::Quat::Identity();
    // Only the yaw is used, turned about: a Parent at 30 degrees gives an effect at 210.
    if (GameObject* heading = Parent.Get())
        turn = platform::Quat::Euler(0, heading->transform().eulerAngles().y + 180, 0);
    Fx = platform::Instantiate(Fx_Impact, transform().position(), turn);
    platform::Destroy(Fx.Get(), TimeDestroy);
}
