#include "runner/IdleTweenAnimation.h"

#include "platform/tween/TransformTweens.h"

using namespace platform;

void IdleTweenAnimation::OnEnable() {
    Transform& t = transform();
    if (!placed_) {
        placed_ = true;
        restPosition_ = t.localPosition();
        restEuler_ = t.localEulerAngles();
    }
    // Each showing starts from the rest pose of what it moves, so a part switched off mid-swing
    // does not drift; what it does not move (a saw's lane, say) is left to others.
    if (kind == Kind::LocalMove)
        t.SetLocalPosition(restPosition_);
    else
        t.SetLocalEulerAngles(restEuler_);
    switch (kind) {
        case Kind::LocalRotate:
            tween_ = tween::DOLocalRotate(t, endValue, duration)->SetEase(ease)->SetLoops(-1, loopType);
            break;
        case Kind::LocalMove:
            tween_ = tween::DOLocalMove(t, endValue, duration)->SetEase(ease)->SetLoops(-1, loopType);
            break;
        case Kind::Spin:
            tween_ = tween::DOLocalRotate(t, endValue, duration, tween::RotateMode::FastBeyond360)
                         ->SetRelative()
                         ->SetEase(Ease::Linear)
                         ->SetLoops(-1, LoopType::Incremental);
            break;
    }
}

void IdleTweenAnimation::OnDisable() {
    if (tween_) tween_->Kill();
    tween_.reset();
}
