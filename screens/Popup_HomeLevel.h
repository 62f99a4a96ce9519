// Minimal: the owning area completes this.
#pragma once
// The home screen, up before each run; the runner waits while `isTaptostart` is set.
//
// Minimal form: showing runs the day-change check and marks the screen modal and waiting; hiding
// clears both. The daily gift, calendar button, online reward and more-games button are not here yet.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_HomeLevel : public PopUpBase {
  public:
    static inline platform::Ref<Popup_HomeLevel> instance;

    bool isTaptostart = false;

    void Awake() override { instance = this; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_HomeLevel;
