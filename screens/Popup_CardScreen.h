#pragma once
// The hero-card screen opened from the pre-battle screen. Modal while up.
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

class Popup_CardScreen : public PopUpBase {
  public:
    static inline platform::Ref<Popup_CardScreen> instance;

    // The screen is up; the support flyers ignore taps meanwhile.
    bool isCardScreen = false;

    void Awake() override { SharedInstance::Register(instance, this); }
    void OnEnable() override {
        isCardScreen = true;
        UiManager::SetIsUI(true);
    }
    void OnDisable() override {
        isCardScreen = false;
        UiManager::SetIsUI(false);
    }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_CardScreen;
