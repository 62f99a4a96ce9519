/*
 * Supplies the victory side of the shared reward flow: it keeps the reward as an int, pays the
 * plain amount itself and leaves the ad payment to the base class. OnEnable advances the stored
 * level first, so code that runs while the screen is up sees the level after the one just won.
 */
#include "screens/Popup_Victory.h"

#include "core/VariableSystem.h"
#include "screens/Popup_Ingame.h"
#include "screens/ResultScreenSteps.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

namespace {

// A counter of 2 here means level 1 was just won. Both the accept tap and the hiding of the screen
// call this; the flag check keeps the second call from writing again.
void MarkFirstRewardSeen() {
    if (VariableSystem::currentLevel() == 2 && !VariableSystem::isRewardFirstAds())
        VariableSystem::isRewardFirstAds(true);
}

}  // namespace

void Popup_Victory::Close() {
    ResultScreenSteps::EndFight();
    ResultScreenSteps::SetEffectsVolume(1);
    PopUpBase::Close();
}

void Popup_Victory::OnEnable() {
    BeginShowing(true);
    VariableSystem::currentLevel += 1;
    VariableSystem::Index_Lose(0);
    Value_Coin_Reward = VariableSystem::CoinWinreward();
    ShowReward(Value_Coin_Reward);
    ShowChoices(kNoThanksDelay, "Victory");
}

void Popup_Victory::OnDisable() {
    flow::HideMrec();
    MarkFirstRewardSeen();
    flow::SetRefereeResult(false, false);
    // Raised only after this showing has used the old value: a victory that offered 1000 leaves
    // 1400 for the next, whichever way it was paid.
    VariableSystem::CoinWinreward += kRewardGrowth;
    UiManager::SetIsUI(false);
    ResultScreenSteps::EndFight();
    SetNoThanksShown(false);
    flow::ReleasePreBattleScreen();
    flow::ShowLevelText(true);
}

void Popup_Victory::_Onclick_btn_Accept() {
    if (credited_) return;
    MarkFirstRewardSeen();
    // The level just won: the counter advanced when the screen showed.
    RequestRewardAd(VariableSystem::currentLevel() - 1, "getRewardWin");
}

void Popup_Victory::_onclick_Nothank() {
    // Passing this guard means no ad has multiplied Value_Coin_Reward, so the amount credited
    // below is still the plain one.
    if (!BeginPlainPayment()) return;
    StopNeedle();
    StartCoroutine(Closing());
    flow::CreditCoins(flow::WholeCoins(Value_Coin_Reward));
    if (Popup_Ingame* hud = Popup_Ingame::instance.Get()) hud->SetTextCoin();
    // No end-of-level interstitial right after level 2 is won.
    if (flow::ScreensCheckInterstitial() && VariableSystem::currentLevel() != 3)
        StartCoroutine(flow::CheckInterstitialAfter(kInterstitialDelay));
}

LuckyMultiplierBar* Popup_Victory::Bar() const {
    return ui_lucky_victory.Get();
}

void Popup_Victory::RestartBar() {
    if (UI_lucky_victory* bar = ui_lucky_victory.Get()) bar->resetLUcky();
}

double Popup_Victory::Reward() const {
    return Value_Coin_Reward;
}

void Popup_Victory::MultiplyReward(int multiplier) {
    Value_Coin_Reward = flow::Times(Value_Coin_Reward, multiplier);
}

}  // namespace Quarrytide::Ui_Manager
