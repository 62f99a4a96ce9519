#pragma once
// The support plane: while the player prepares a fight it circles over the arena carrying a coin
// amount (RewardHelpXWing); tapped, it opens the extra-coin offer and leaves.
#include "merge/SupportFlyer.h"

class AidPlane : public SupportFlyer {
  public:
    static inline platform::Ref<AidPlane> instance;
    static constexpr int kLayer = 10;

    void Awake() override;
    int TapLayer() const override { return kLayer; }

    // The extra-coin offer, unless more than two fights were lost since the last victory.
    void _Onclick_Aid() override;
    void _OnclickWing() { GuardedTap(); }
};
