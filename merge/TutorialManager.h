#pragma once
// The merge tutorial's pointing hand over the grid.
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"

class TutorialManager : public platform::Component {
  public:
    static inline platform::Ref<TutorialManager> instance;

    platform::Ref<platform::GameObject> guideHandGameObject;
    bool isFitToShowHand1 = false;
    platform::Vec3 handOffset{0, 3, -2.5f};

    void Awake() override { SharedInstance::Register(instance, this); }

    // Refreshes the hand for the current stage and the merge hints on the tiles.
    void ShowGuideHandStage1();
    void HideGuideHand();
};
