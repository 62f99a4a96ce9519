// Minimal: the owning area completes this.
#pragma once
// The pre-battle screen over the merge grid; during the fight it shows one health bar per side.
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_HomeStartMerge : public PopUpBase {
  public:
    static inline platform::Ref<Popup_HomeStartMerge> instance;

    platform::Ref<platform::Slider> slide_player;
    platform::Ref<platform::Slider> slider_enemy;

    void Awake() override;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_HomeStartMerge;
