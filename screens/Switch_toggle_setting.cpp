/*
 * Keeps a toggle's handle and pictures in step with its state. Awake finds the references left
 * unset, places the handle and subscribes to the toggle; from then on each change goes through
 * OnSwitch, which starts the slide and swaps the sprites. OnDestroy ends the subscription.
 */
#include "screens/Switch_toggle_setting.h"

#include "platform/tween/Tweening.h"

namespace EndlessRun {

void Switch_toggle_setting::Awake() {
    if (!toggle) toggle = GetComponent<platform::Toggle>();
    if (!uiHandleRectTransform) return;
    // Must be read before the handle is moved, as both ends derive from it: a resting place of
    // (-30, 0) gives (-30, 0) for off and (30, 0) for on.
    handlePosition = uiHandleRectTransform->anchoredPosition;
    if (!backgroundImage)
        if (platform::Transform* parent = uiHandleRectTransform->transform().parent())
            backgroundImage = parent->gameObject().GetComponent<platform::Image>();
    platform::Toggle* t = toggle.Get();
    if (!t) return;
    // Set directly, so that the OnSwitch call below has no distance to slide and in effect just
    // sets the pictures.
    uiHandleRectTransform->anchoredPosition = t->isOn() ? platform::Vec2{} - handlePosition : handlePosition;
    listener_ = t->onValueChanged.AddListener(*this, [this](bool on) { OnSwitch(on); });
    OnSwitch(t->isOn());
}

void Switch_toggle_setting::OnDestroy() {
    // The listener captures `this`, so it must not outlive the component. An id of 0 means none
    // was added.
    if (platform::Toggle* t = toggle.Get(); t && listener_) t->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void Switch_toggle_setting::OnSwitch(bool on) {
    if (platform::RectTransform* handle = uiHandleRectTransform.Get()) {
        platform::Ref<platform::RectTransform> ref(handle);
        platform::tween::To<platform::Vec2>([ref] { return ref ? ref->anchoredPosition : platform::Vec2{}; },
                                            [ref](platform::Vec2 v) {
                                                if (ref) ref->anchoredPosition = v;
                                            },
                                            on ? platform::Vec2{} - handlePosition : handlePosition,
                                            kSlideSeconds)
            ->SetTarget(handle)
            ->SetEase(platform::Ease::InOutBack);
    }
    if (platform::Image* bg = backgroundImage.Get())
        bg->sprite = on ? backgroundActiveSprite : backgroundDefaultSprite;
    if (platform::Image* knob = ButtonImage.Get())
        knob->sprite = on ? buttonActiveSprite : buttonDefaultSprite;
}

}  // namespace EndlessRun
