#pragma once
// The red alert overlay (UiManager::AlertFilter). Gameplay only ever shows it; each showing starts
// fully opaque, fades out over fadeSeconds and then hides the overlay again. Showing it while a
// fade runs (hide, then show) starts the fade over.
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

namespace Quarrytide::Ui_Manager {

class AlertFilterFade : public platform::Component {
  public:
    float fadeSeconds = 0.4f;
    // The group the fade runs on; made on this object when the scene sets none.
    platform::Ref<platform::CanvasGroup> group;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::AlertFilterFade;
