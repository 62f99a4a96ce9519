#pragma once
// The merge-defeat screen. It pays the share of the enemy side's health the player destroyed,
// applied to what a victory would have paid (CoinWinreward), rounded half to even; a rewarded ad
// multiplies it by the zone under the needle, and the no-thanks button, shown after 2 s, takes
// the plain amount. Either way the coins are credited once and the same level starts again 2 s
// later. Index_Lose counts the defeats in a row.
#include "platform/engine/Engine.h"
#include "screens/ResultScreenFlow.h"
#include "screens/UI_lucky_Lose.h"

namespace Quarrytide::Ui_Manager {

class Popup_LoseMerge : public RewardResultScreen<Popup_LoseMerge> {
  public:
    static constexpr float kNoThanksDelay = 2.f;
    // A defeat screen that closes with more defeats in a row than this starts the count over.
    static constexpr int kMaxLosesKept = 3;

    float Value_Coin_lose = 0;
    platform::Ref<UI_lucky_Lose> ui_lucky_lose;
    // Enemy health destroyed in the fight, and that as a share of the enemy side's starting total.
    float Health_Lost_Enemy = 0;
    float Percent_health = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Stops the needle and asks for a rewarded ad (granted at once with the debug switch on). A
    // refused ad sets the needle going again over a wider arc.
    void _Onclick_btn_Accept();
    // Pays the plain reward.
    void _onclick_Nothank();

  protected:
    LuckyMultiplierBar* Bar() const override;
    void RestartBar() override;
    double Reward() const override;
    void MultiplyReward(int multiplier) override;
};

// Built once, in ResultScreenFlow.cpp.
extern template class RewardResultScreen<Popup_LoseMerge>;

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_LoseMerge;
