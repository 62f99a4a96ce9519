#pragma once
// The reinforcements offer of the support robot; modal while up.
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

class Popup_Reinforcements : public PopUpBase {
  public:
    static inline platform::Ref<Popup_Reinforcements> instance;

    void Awake() override { SharedInstance::Register(instance, this); }
    void OnEnable() override { UiManager::SetIsUI(true); }
    void OnDisable() override { UiManager::SetIsUI(false); }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_Reinforcements;
