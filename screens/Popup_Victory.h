#pragma once
// The victory screen. Showing it advances the level at once (a game closed here resumes at the
// next level) and offers CoinWinreward; the multiplier bar's needle picks how much a rewarded ad
// multiplies it, and the no-thanks button, shown after a second, takes the plain amount. Either
// way the coins are credited once, a coin burst flies and the next round starts 2 s later.
// Hiding the screen raises the next victory's reward by 400.
#include "platform/engine/Engine.h"
#include "screens/ResultScreenFlow.h"
#include "screens/UI_lucky_victory.h"

namespace Quarrytide::Ui_Manager {

class Popup_Victory : public RewardResultScreen<Popup_Victory> {
  public:
    static constexpr float kNoThanksDelay = 1.f;
    static constexpr int kRewardGrowth = 400;

    int Value_Coin_Reward = 0;
    platform::Ref<UI_lucky_victory> ui_lucky_victory;

    // The referee's fight flags clear and the effects play at full volume, then the screen hides.
    void Close() override;
    void OnEnable() override;
    void OnDisable() override;

    // Stops the needle and asks for a rewarded ad (granted at once with the debug switch on).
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
extern template class RewardResultScreen<Popup_Victory>;

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_Victory;
