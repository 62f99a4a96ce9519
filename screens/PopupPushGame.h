// Minimal: the owning area completes this.
#pragma once
// The cross-promotion screen.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class PopupPushGame : public PopUpBase {
  public:
    static inline platform::Ref<PopupPushGame> instance;

    void Awake() override { instance = this; }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::PopupPushGame;
