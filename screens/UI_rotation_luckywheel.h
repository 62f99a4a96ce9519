#pragma once
// A needle that swings back and forth between `min` and `max` degrees until the player taps, and
// then reads the multiplier under it. The multiplier bars of the result screens derive from it and
// drive the needle with tweens instead of the per-frame swing.
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace EndlessRun::UI {

class UI_rotation_luckywheel : public platform::Component {
  public:
    // Where the needle rests while its screen is hidden.
    static constexpr float kRestAngle = 49.f;

    // Swing direction: +1 or -1.
    float index = -1;
    float speed = 0;  // degrees per second
    float min = 0;
    float max = 0;
    platform::Ref<platform::RectTransform> rec;
    bool ischeckclick = false;
    int value = 0;
    float angle = 0;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Reads the multiplier under the needle into `value`.
    virtual void bonus_spin();

    // The needle's rotation about the screen axis, in -180..180 degrees; 0 without a needle.
    float NeedleAngle() const;
    void SetNeedleAngle(float degrees);
};

}  // namespace EndlessRun::UI

using EndlessRun::UI::UI_rotation_luckywheel;
