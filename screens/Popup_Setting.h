#pragma once
// The settings screen: music and vibration switches, language, graphics quality and the rate
// button. Modal while up, with the medium-rectangle ad beside it.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_Setting : public PopUpBase {
  public:
    static inline platform::Ref<Popup_Setting> instance;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_Setting;
