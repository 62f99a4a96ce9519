#pragma once
// The arena fog overlay: it fades out when the crowd reaches the merge grid and is back at once
// when the round restarts.
#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

class FogMask : public platform::Component {
  public:
    static constexpr float kFadeSeconds = 1.f;

    platform::Ref<platform::Image> fogMaskImg;

    void OnEnable() override;
    void OnDisable() override;

    void FadeOutFog();
    void FadeInFog();

  private:
    void FadeTo(float alpha, float seconds);

    RoundEvent<EventManager::StartEngageBossAction>::Subscription engage_ = 0;
    RoundEvent<EventManager::RestartRoundAction>::Subscription restart_ = 0;
};
