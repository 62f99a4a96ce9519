#pragma once
// On a screen that offers a decline choice: each time the screen is shown the decline button
// hides and comes back after kDelay seconds, so the choice is only offered after a pause.
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"

namespace Quarrytide::Ui_Manager {

class Onclicking : public platform::Component {
  public:
    static constexpr float kDelay = 2.f;

    platform::Ref<platform::Button> btn_noThank;

    void OnEnable() override;

  private:
    platform::Coroutine ShowLater();
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Onclicking;
