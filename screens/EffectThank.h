#pragma once
// The daily gift's thank-you overlay: the amount just taken, over the MREC holder; a tap closes
// the gift two seconds later (a second tap meanwhile changes nothing).
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace Quarrytide::Ui_Manager {

class EffectThank : public platform::Component {
  public:
    static constexpr float kCloseSeconds = 2.f;

    platform::Ref<platform::Text> txt_valueCoin;

    void OnEnable() override;
    void OnDisable() override;

    void _OnclickTapto();

  private:
    platform::Coroutine CloseGiftLater();

    bool closing_ = false;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::EffectThank;
