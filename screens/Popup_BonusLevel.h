#pragma once
// The bonus-box screen; modal while up.
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

class Popup_BonusLevel : public PopUpBase {
  public:
    static inline platform::Ref<Popup_BonusLevel> instance;

    void Awake() override { SharedInstance::Register(instance, this); }
    void OnEnable() override { UiManager::SetIsUI(true); }
    void OnDisable() override { UiManager::SetIsUI(false); }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_BonusLevel;
