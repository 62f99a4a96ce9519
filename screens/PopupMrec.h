// Minimal: the owning area completes this.
#pragma once
// Holder of the medium-rectangle ad; IsMrec is true while it is shown.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class PopupMrec : public PopUpBase {
  public:
    static inline platform::Ref<PopupMrec> instance;

    bool IsMrec = false;
    // Other screens look at it to know whether the victory screen is up.
    platform::Ref<PopUpBase> popupVictory;

    void Awake() override { instance = this; }
    void Open() override {
        PopUpBase::Open();
        platform::Debug::Log("ShowMrec");
    }
    void OnEnable() override { IsMrec = true; }
    void OnDisable() override { IsMrec = false; }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::PopupMrec;
