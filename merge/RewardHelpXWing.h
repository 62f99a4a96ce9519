#pragma once
// The support plane's coin amount: drawn each time the plane shows, from 4 x CoinWinreward - 1600
// (inclusive) to 6 x CoinWinreward + 2400 (exclusive), kept in valueCoinExtra for the extra-coin
// offer and written on the plane's label, which always faces the main camera.
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

class RewardHelpXWing : public platform::Component {
  public:
    platform::Ref<platform::Text> txt_Valuecoin;

    void OnEnable() override;
    void Update() override;

    // The bounds of the draw for a CoinWinreward, lowest and one past the highest, within int.
    static std::pair<int, int> CoinRange(int coinWinReward);
};
