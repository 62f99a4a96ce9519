#pragma once
// The online reward's thank-you overlay: the amount just taken, with the coin sound, over the MREC
// holder, which goes again with the overlay.
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace Quarrytide::Ui_Manager {

class OnclickFinish : public platform::Component {
  public:
    platform::Ref<platform::Text> txt_valueCoin;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::OnclickFinish;
