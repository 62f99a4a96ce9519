/*
 * Eases the camera each LateUpdate toward the target's position plus offset plus a height for the
 * crowd's size. The view changes tween offset and the rotation, so the follow carries on during
 * them. Start records the scene placement as the defaults that ResetCamera goes back to, and
 * smoothSpeed decides how tightly the goal is tracked.
 */
#include "runner/CameraFollow.h"

#include <algorithm>

#include "core/SharedInstance.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTweens.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"

using namespace platform;

namespace {

constexpr float kTransitionSeconds = 1.0f;
constexpr float kSettleSeconds = 2.0f;
constexpr float kDefaultSmoothSpeed = 0.05f;

}  // namespace

void CameraFollow::Awake() {
    SharedInstance::RegisterFirst(instance, this);
}

void CameraFollow::Start() {
    offset = transform().position();
    defaultOffset = offset;
    defaultRotation = transform().eulerAngles();
    crowd_ = FindObjectOfType<CharacterNumberControl>();
}

CharacterNumberControl* CameraFollow::Crowd() const {
    if (PlayerManager* pm = PlayerManager::instance.Get())
        if (CharacterNumberControl* c = pm->characterNumberControl.Get()) return c;
    return crowd_.Get();
}

// With the target at (0, 0, 20), offset (0, 8, -6) and 4 soldiers the goal is (0, 12, 14). No
// target counts as the origin, an empty or missing crowd as one soldier.
Vec3 CameraFollow::Goal() const {
    const GameObject* t = target.Get();
    const Vec3 base = t ? t->transform().position() : Vec3{};
    const CharacterNumberControl* crowd = Crowd();
    // One unit higher per soldier, up to ten.
    const int count = std::clamp(crowd ? crowd->SoldierCount() : 0, 1, 10);
    return base + offset + Vec3{0, static_cast<float>(count), 0};
}

void CameraFollow::LateUpdate() {
    Transform& t = transform();
    // A smoothSpeed of 0.05 closes a twentieth of the gap per frame; the clamp turns 1000 into 1,
    // which lands on the goal.
    t.SetPosition(Lerp(t.position(), Goal(), Mathf::Clamp01(smoothSpeed)));
}

void CameraFollow::ChangeOffset(Vec3 to, Vec3 euler, bool linear) {
    auto move =
        tween::To<Vec3>([this] { return offset; }, [this](Vec3 v) { offset = v; }, to, kTransitionSeconds);
    // ResetCamera kills tweens by this object; an untagged offset tween would keep writing after
    // the reset.
    move->SetTarget(&gameObject());
    auto turn = tween::DORotate(transform(), euler, kTransitionSeconds);
    if (linear) {
        // Land exactly on the merge view whatever the last frame's step was.
        move->SetEase(Ease::Linear)->OnComplete([this, to] { offset = to; });
        turn->SetEase(Ease::Linear);
    }
}

float CameraFollow::TargetX() const {
    return target ? target->transform().position().x : 0.f;
}

// The transitions may run on another object's component, so each checks the camera survived the wait.
Coroutine CameraFollow::IEChangeOffetMerge() {
    // Goal adds the target's x back, so an offset of -TargetX() aims at x 0: a target at 2 gives 2
    // - 2. The x is read once, as the move starts.
    ChangeOffset({-TargetX(), 13.73f, offset.z + 0.5f}, {45, 0, 0}, true);
    co_await WaitForSeconds{kSettleSeconds};
}

Coroutine CameraFollow::IEChangeOffetAutoBattle() {
    Ref<CameraFollow> self(this);
    ChangeOffset({-TargetX(), 16.33f, offset.z + 3}, {50, 0, 0}, false);
    co_await WaitForSeconds{kSettleSeconds};
    // From here the camera sits on its goal every frame.
    if (self) smoothSpeed = 1000;
}

Coroutine CameraFollow::IEChangeOffetVictory() {
    ChangeOffset({-TargetX(), 5, offset.z}, {26, 0, 0}, false);
    co_await WaitForSeconds{kSettleSeconds};
}

void CameraFollow::triggerMergeCamera() {
    transition_ = StartCoroutine(IEChangeOffetMerge());
}

void CameraFollow::triggerAutoBattleCamera() {
    transition_ = StartCoroutine(IEChangeOffetAutoBattle());
}

void CameraFollow::triggerVictoryCamera() {
    transition_ = StartCoroutine(IEChangeOffetVictory());
}

void CameraFollow::ResetCamera() {
    // A transition still under way must not pull the camera off its defaults afterwards.
    if (transition_) StopCoroutine(transition_);
    transition_ = 0;
    tween::Kill(&gameObject());
    offset = defaultOffset;
    transform().SetEulerAngles(defaultRotation);
    if (restore_) StopCoroutine(restore_);
    // Until this fires, a smoothSpeed of 1000 left by the battle view puts the camera straight
    // onto the default goal.
    restore_ = StartCoroutine(RestoreSmoothSpeed());
}

Coroutine CameraFollow::RestoreSmoothSpeed() {
    co_await WaitForSeconds{0.2f};
    restore_ = 0;
    smoothSpeed = kDefaultSmoothSpeed;
}
