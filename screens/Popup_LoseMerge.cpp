/*
 * Turns the damage done to the enemy side into a coin amount when the screen shows, then pays it
 * by one of two buttons. The plain button credits the amount here, while the accept button asks
 * for an ad through the base class. The small overrides at the end give that class this screen's
 * needle bar and amount to work on.
 */
#include "screens/Popup_LoseMerge.h"

#include <algorithm>

#include "core/VariableSystem.h"
#include "merge/MoveMerge.h"
#include "platform/math/Mathf.h"
#include "screens/ResultScreenSteps.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

void Popup_LoseMerge::OnEnable() {
    BeginShowing(false);
    VariableSystem::Index_Lose += 1;

    MoveMerge* referee = MoveMerge::instance.Get();
    float start = referee ? referee->Maxhealt_lose_Enemy : 0;
    float left = referee ? referee->CurMaxHealth_Enemy : 0;
    Health_Lost_Enemy = start - left;
    // No enemy health to measure against pays nothing rather than a broken share.
    Percent_health = start > 0 ? std::clamp(Health_Lost_Enemy / start, 0.f, 1.f) : 0.f;
    // With 200 health at the start and 150 left, the share is 0.25; of a victory reward of 250
    // that is 62.5, which rounds to the even 62.
    Value_Coin_lose = static_cast<float>(platform::Mathf::RoundHalfEven(
        static_cast<double>(Percent_health * VariableSystem::CoinWinreward())));
    ShowReward(WholeReward());
    ShowChoices(kNoThanksDelay, "Defeat");
}

void Popup_LoseMerge::OnDisable() {
    flow::HideMrec();
    flow::SetRefereeResult(false, false);
    // OnEnable has already counted this defeat, so a count of 3 is kept and the fourth in a row
    // goes back to 0.
    if (VariableSystem::Index_Lose() > kMaxLosesKept) VariableSystem::Index_Lose(0);
    ResultScreenSteps::SetEffectsVolume(1);
    SetNoThanksShown(false);
    UiManager::SetIsUI(false);
    ResultScreenSteps::EndFight();
    flow::ReleasePreBattleScreen();
    flow::ShowLevelText(false);
}

void Popup_LoseMerge::_Onclick_btn_Accept() {
    if (credited_) return;
    RequestRewardAd(VariableSystem::currentLevel(), "getRewardLose");
}

void Popup_LoseMerge::_onclick_Nothank() {
    // This check must stay ahead of the credit: when it answers false, the press pays nothing and
    // starts no closing.
    if (!BeginPlainPayment()) return;
    flow::CreditCoins(flow::WholeCoins(Value_Coin_lose));
    StopNeedle();
    StartCoroutine(Closing());
    if (flow::ScreensCheckInterstitial()) StartCoroutine(flow::CheckInterstitialAfter(kInterstitialDelay));
}

LuckyMultiplierBar* Popup_LoseMerge::Bar() const {
    return ui_lucky_lose.Get();
}

void Popup_LoseMerge::RestartBar() {
    if (UI_lucky_Lose* bar = ui_lucky_lose.Get()) bar->resetLuckyLose();
}

double Popup_LoseMerge::Reward() const {
    return Value_Coin_lose;
}

void Popup_LoseMerge::MultiplyReward(int multiplier) {
    Value_Coin_lose *= static_cast<float>(multiplier);
}

}  // namespace Quarrytide::Ui_Manager
