/*
 * Holds the state of buttons, toggles, sliders and dropdowns and fires their events. A click goes
 * to Press, which in Button, Toggle and Dropdown does nothing unless the control is pressable; the
 * setters called from code skip that check. Toggle, Slider and Dropdown each send value changes
 * through a Set that drops an unchanged value, stores a new one and only then notifies, so a
 * listener reads the new state.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

bool Selectable::IsPressable() const {
    return isActiveAndEnabled() && IsInteractable();
}

void Selectable::OnPointerClick(const PointerEventData& /*e*/) {
    Press();
}

// ---------------------------------------------------------------- Button

bool Button::Press() {
    if (!IsPressable()) return false;
    onClick.Invoke();
    return true;
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

bool Toggle::Press() {
    if (!IsPressable()) return false;
    Set(!isOn_, true);
    return true;
}

void Toggle::Set(bool on, bool notify) {
    // This also ends the recursion when a listener sets the same state again.
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* g = graphic.Get()) g->SetEnabled(on);
    if (notify) onValueChanged.Invoke(on);
}

// ---------------------------------------------------------------- Slider

void Slider::SetMinValue(float v) {
    if (std::isnan(v) || v == min_) return;
    min_ = v;
    // The stored value is put through the new range: with value 3 and max 10, a min of 5 moves it
    // to 5 and notifies.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0;
    // A reversed range works too: min 10, max 0 and value 8 give -2 / -10 = 0.2.
    return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    Set(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t)), true);
}

float Slider::Constrain(float v) const {
    // The range may run either way round (a bar that fills from the right).
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? static_cast<float>(Mathf::RoundHalfEven(v)) : v;
}

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp and never equal value_, so it would be stored and notified
    // on every call.
    if (std::isnan(v)) return;
    float next = Constrain(v);
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    if (options.empty()) return;
    // The empty case must return above, as the upper bound would be -1, below the lower one. With
    // three options, index 7 becomes 2.
    int next = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (next == value_) return;
    value_ = next;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    bool inRange = value_ >= 0 && value_ < static_cast<int>(options.size());
    caption->text = inRange ? options[static_cast<size_t>(value_)] : std::string();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
}

void Dropdown::ClearOptions() {
    options.clear();
    // Listeners are not told of this reset. With no options left, index 0 is out of range and the
    // caption goes blank.
    value_ = 0;
    RefreshShownValue();
}

bool Dropdown::Press() {
    if (!IsPressable()) return false;
    expanded_ = !expanded_;
    return true;
}

bool Dropdown::Choose(int index) {
    if (!expanded_ || !IsPressable()) return false;
    if (index < 0 || index >= static_cast<int>(options.size())) return false;
    // Closed before the value is set, so listeners find the list already closed. Picking the
    // current option also closes it and returns true, without an event.
    expanded_ = false;
    SetValue(index);
    return true;
}

}  // namespace platform
