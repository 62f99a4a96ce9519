#pragma once
// The new-hero screen over the grid; its hero card is DoTween_Popup. Modal while up.
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

class Popup_NewHero : public PopUpBase {
  public:
    static inline platform::Ref<Popup_NewHero> instance;

    // The screen is up; the support flyers ignore taps meanwhile.
    bool isNewhero = false;

    void Awake() override { SharedInstance::Register(instance, this); }
    // The first new hero counts as collected once its screen is dismissed.
    void Close() override {
        if (!VariableSystem::isFirstCollecNewhero()) VariableSystem::isFirstCollecNewhero(true);
        PopUpBase::Close();
    }
    void OnEnable() override {
        isNewhero = true;
        UiManager::SetIsUI(true);
    }
    void OnDisable() override {
        isNewhero = false;
        UiManager::SetIsUI(false);
    }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_NewHero;
