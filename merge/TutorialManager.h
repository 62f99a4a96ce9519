#pragma once
// The merge tutorial's pointing hand over the grid.
#include "core/EventManager.h"
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"

class TutorialManager : public platform::Component {
  public:
    static inline platform::Ref<TutorialManager> instance;

    platform::Ref<platform::GameObject> guideHandGameObject;
    bool isFitToShowHand1 = false;
    platform::Vec3 handOffset{0, 3, -2.5f};

    void Awake() override { SharedInstance::Register(instance, this); }
    // The merge phase opens with a refresh, so the hints show on the units that just landed.
    void OnEnable() override;
    void OnDisable() override;

    // Refreshes the hand for the current stage and the merge hints on the tiles.
    void ShowGuideHandStage1();
    void HideGuideHand();

  private:
    RoundEvent<EventManager::FinishEngageBossAction>::Subscription engageFinish_ = 0;
};
