// Minimal: the owning area completes this.
#pragma once
// The rating prompt.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_RateUs : public PopUpBase {
  public:
    static inline platform::Ref<Popup_RateUs> instance;

    void Awake() override { instance = this; }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_RateUs;
