#pragma once
// The animated on/off switch of the settings screen: the handle slides to -P (on) or P (off) of its
// resting position P, and the background and button pictures change face.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/math/Vec.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace EndlessRun {

class Switch_toggle_setting : public platform::Component {
  public:
    static constexpr float kSlideSeconds = 0.4f;

    platform::Ref<platform::Toggle> toggle;
    platform::Ref<platform::RectTransform> uiHandleRectTransform;
    platform::Vec2 handlePosition{};
    platform::Ref<platform::Image> backgroundImage;
    platform::Ref<platform::Image> ButtonImage;
    std::string backgroundActiveSprite = "switch_bg_on";
    std::string backgroundDefaultSprite = "switch_bg_off";
    std::string buttonActiveSprite = "switch_knob_on";
    std::string buttonDefaultSprite = "switch_knob_off";

    void Awake() override;
    void OnDestroy() override;

    void OnSwitch(bool on);

  private:
    platform::ListenerId listener_ = 0;
};

}  // namespace EndlessRun

using EndlessRun::Switch_toggle_setting;
