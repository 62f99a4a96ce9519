// Minimal: the owning area completes this.
#pragma once
// Decides when an interstitial is shown.
#include "platform/engine/Engine.h"

class ShowAds : public platform::Component {
  public:
    static inline platform::Ref<ShowAds> instance;

    bool isCheating = false;

    void Awake() override;
    void CheckShowInterAds();
};
