#pragma once
// A trap part's idle motion (a saw's spin, a club's turn, a turret's sway), looping from the moment
// the part is shown until the component is removed or the part hidden.
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

class IdleTweenAnimation : public platform::Component {
  public:
    enum class Kind { LocalRotate, LocalMove, Spin };

    Kind kind = Kind::Spin;
    // LocalRotate: end Euler angles; LocalMove: end local position; Spin: degrees per loop.
    platform::Vec3 endValue{0, 360, 0};
    float duration = 1;
    platform::LoopType loopType = platform::LoopType::Yoyo;
    platform::Ease ease = platform::Ease::InOutSine;

    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::TweenHandle tween_;
    bool placed_ = false;
    platform::Vec3 restPosition_;
    platform::Vec3 restEuler_;
};
