/*
 * Builds a centred row of ramps at Start and makes soldiers that touch it hop. SpawnRamp keeps the
 * fixed children, lays the ramps out after them and fits the box to the width of the row. The hop
 * runs for each crowd member that enters, while the crowd is reset only on the first contact.
 */
#include "runner/TrapRamp.h"

#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "runner/EncounterRig.h"
#include "runner/RowFormation.h"

using namespace platform;

namespace {
// The template's own first two children (the ramp's floor pieces) stay.
constexpr int kFixedChildren = 2;
}  // namespace

void TrapRamp::Start() {
    SpawnRamp();
}

Vec3 TrapRamp::RampPosition(int n) const {
    return RowFormationPosition(n, rampBoundX);
}

void TrapRamp::SpawnRamp() {
    Transform& root = transform();
    // DestroyImmediate lowers childCount on the spot, and the loop relies on that to end.
    while (root.childCount() > kFixedChildren)
        DestroyImmediate(&root.GetChild(root.childCount() - 1)->gameObject());
    const int fixed = root.childCount();
    if (rampPrefab.Valid())
        for (int i = 0; i < rampNumber; ++i)
            if (GameObject* ramp = Instantiate(rampPrefab, &gameObject()))
                ramp->transform().SetLocalPosition(RampPosition(i));
    const int ramps = root.childCount() - fixed;
    // An even row leans left: 4 ramps at spacing 2 stand at 0, -2, 2, -4, and half a spacing more
    // gives 1, -1, 3, -3, centred on 0.
    if (ramps % 2 == 0)
        for (int i = fixed; i < root.childCount(); ++i) {
            Transform* ramp = root.GetChild(i);
            ramp->SetLocalPosition(ramp->localPosition() + Vec3{rampBoundX / 2, 0, 0});
        }
    if (BoxCollider* box = boxCollider.Get()) box->size = {rampBoundX * static_cast<float>(rampNumber), 1, 4};
}

void TrapRamp::OnTriggerEnter(Collider& other) {
    GameObject& member = other.gameObject();
    if (!encounter::IsCrowdMember(member)) return;
    // Only the height moves, so the soldier keeps its place in the re-forming crowd.
    tween::DOLocalMoveY(member.transform(), jumpHeight, timeJump)->SetLoops(2, LoopType::Yoyo);
    // The way up and the way down take timeJump each, 0.8 seconds together by default.
    if (MotionController* m = encounter::Motion(member)) m->SetTriggerJump(2 * timeJump);
    if (!isTrigged) {
        isTrigged = true;
        encounter::ResetCrowd(*this, 2);
    }
}
