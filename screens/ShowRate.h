#pragma once
// Decides after a won level whether the rating prompt comes up: first on the victory of level
// `indexStartShowRate`, then every `indexShowRate` victories, giving way on the cross-promotion's
// first level; never again once the player gave five stars (the counting goes on).
#include "platform/engine/Engine.h"

class ShowRate : public platform::Component {
  public:
    static inline platform::Ref<ShowRate> instance;

    platform::Ref<platform::GameObject> PopupRateStar;
    int _level = 0;

    void Awake() override;
    void ShowRates();

  private:
    void ShowUnlessRated();
};
