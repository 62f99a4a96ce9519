#pragma once
// Controls a finger can operate: button, toggle, slider and drop-down list.
//
// A control reacts only when it can be pressed: its component enabled, its object active in the
// hierarchy, `interactable` set and no enclosing CanvasGroup locking interaction. Whether a finger
// can reach it (hidden canvas, covered by another widget) is the hit test's business (Ui.h).
// Event listeners run synchronously inside the call that changed the value.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Graphic;
class Text;

class Selectable : public Component {
  public:
    bool interactable = true;

    // interactable and not locked by a CanvasGroup.
    bool IsInteractable() const;
    // Enabled, active in the hierarchy and interactable.
    bool IsPressable() const;

    // What a tap does; true when the tap had an effect. Plain selectables ignore taps.
    virtual bool Press() { return false; }
    void OnPointerClick(const PointerEventData& e) override;
};

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    // Runs onClick; does nothing and returns false when the button cannot be pressed.
    bool Press() override;
};

class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    // Shown while the toggle is on (a check mark); optional.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Notifies listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Flips the state.
    bool Press() override;

  private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

class Slider : public Selectable {
  public:
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or the rounding re-clamps the value, notifying when it moves.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    // Clamped to the range (either way round) and rounded when wholeNumbers; NaN is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Position of the value within the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

  private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

class Dropdown : public Selectable {
  public:
    UiEvent<int> onValueChanged;
    std::vector<std::string> options;
    // Shows the chosen option's text; optional.
    Ref<Text> captionText;

    int value() const { return value_; }
    // Clamped to the options; ignored while there are none. Notifies on change and refreshes the caption.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Writes the chosen option into the caption (after `options` changed).
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();

    // A tap opens or closes the option list; Choose picks an item of the open list like a finger.
    bool Press() override;
    bool isExpanded() const { return expanded_; }
    void Hide() { expanded_ = false; }
    bool Choose(int index);

    void OnDisable() override { expanded_ = false; }

  private:
    void Set(int index, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace platform
