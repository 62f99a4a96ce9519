// Minimal: the owning area completes this.
#pragma once
// Decides after a won level whether the rating prompt comes up.
#include "platform/engine/Engine.h"

class ShowRate : public platform::Component {
  public:
    static inline platform::Ref<ShowRate> instance;

    platform::Ref<platform::GameObject> PopupRateStar;
    int _level = 0;

    void Awake() override { instance = this; }
    void ShowRates() {}
};
