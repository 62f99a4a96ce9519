/*
 * Swings a needle until the first tap, then freezes it and turns its angle into a multiplier.
 * Update reads the angle back from the transform each frame, and ischeckclick holds the stop until
 * the next OnEnable.
 */
#include "screens/UI_rotation_luckywheel.h"

#include <string>

#include "platform/input/Input.h"

namespace EndlessRun::UI {

float UI_rotation_luckywheel::NeedleAngle() const {
    platform::RectTransform* needle = rec.Get();
    if (!needle) return 0;
    float z = needle->transform().localEulerAngles().z;
    // Folds the upper half turn to negative so that the limits and zones compare correctly: 327
    // becomes -33.
    return z > 180 ? z - 360 : z;
}

void UI_rotation_luckywheel::SetNeedleAngle(float degrees) {
    if (platform::RectTransform* needle = rec.Get()) needle->transform().SetLocalEulerAngles({0, 0, degrees});
}

void UI_rotation_luckywheel::OnEnable() {
    ischeckclick = false;
}

void UI_rotation_luckywheel::Update() {
    angle = NeedleAngle();
    if (!ischeckclick && platform::Input::GetMouseButtonDown(0)) {
        ischeckclick = true;
        bonus_spin();
    }
    if (ischeckclick) return;
    // Reflects the overshoot instead of clamping it: with max 49, an angle of 52 becomes 46.
    if (angle >= max) {
        angle = max - (angle - max);
        index = -index;
    } else if (angle <= min) {
        angle = min + (min - angle);
        index = -index;
    }
    SetNeedleAngle(angle + speed * platform::Time::deltaTime() * index);
}

void UI_rotation_luckywheel::bonus_spin() {
    if (angle >= 7)
        value = 2;
    else if (angle >= -33)
        value = 5;
    else
        value = 3;
    platform::Debug::Log("value = " + std::to_string(value));
}

void UI_rotation_luckywheel::OnDisable() {
    SetNeedleAngle(kRestAngle);
}

}  // namespace EndlessRun::UI
