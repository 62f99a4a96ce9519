#include "screens/Popup_LoseMerge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "merge/MoveMerge.h"
#include "platform/math/Mathf.h"
#include "screens/ResultScreenFlow.h"
#include "screens/ResultScreenSteps.h"
#include "screens/UiManager.h"
#include "telemetry/LogManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

void Popup_LoseMerge::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_LoseMerge::Open() {
    ResultScreenSteps::PauseBackground();
    PopUpBase::Open();
}

void Popup_LoseMerge::OnEnable() {
    flow::ShowMrec();
    flow::SetRefereeResult(false, true);
    flow::StopFighterAnimations();

    ResultScreenSteps::SetEffectsVolume(1);
    VariableSystem::Index_Lose += 1;
    credited_ = false;
    SetAcceptInteractable(true);

    MoveMerge* referee = MoveMerge::instance.Get();
    float start = referee ? referee->Maxhealt_lose_Enemy : 0;
    float left = referee ? referee->CurMaxHealth_Enemy : 0;
    Health_Lost_Enemy = start - left;
    // No enemy health to measure against pays nothing rather than a broken share.
    Percent_health = start > 0 ? std::clamp(Health_Lost_Enemy / start, 0.f, 1.f) : 0.f;
    Value_Coin_lose = static_cast<float>(platform::Mathf::RoundHalfEven(
        static_cast<double>(Percent_health * VariableSystem::CoinWinreward())));
    if (platform::Text* body = txt_Value_Coin.Get()) body->text = flow::CoinText(WholeReward());
    if (platform::Text* onButton = txt_Coin_btnAccept.Get()) onButton->text = flow::CoinText(WholeReward());
    Value_test = WholeReward();

    UiManager::SetIsUI(true);
    flow::SetCoinOrigin(Spawn_Coin_Pos);
    SetNoThanksShown(false);
    StartCoroutine(ShowNoThanksLater());
    flow::PlaySound("Defeat");
}

void Popup_LoseMerge::OnDisable() {
    flow::HideMrec();
    flow::SetRefereeResult(false, false);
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
    if (UI_lucky_Lose* bar = ui_lucky_lose.Get()) bar->CheckClick();
    ShowAds* ads = ShowAds::instance.Get();
    if (ads && ads->isCheating) {
        CallBack(true);
        return;
    }
    int level = VariableSystem::currentLevel();
    if (SX_Interface* facade = SX_Interface::current.Get()) {
        platform::Ref<Popup_LoseMerge> self(this);
        facade->ShowRewardAds("reward_ads", level, [self](bool earned) {
            if (Popup_LoseMerge* screen = self.Get()) screen->CallBack(earned);
        });
    }
    LogManager::LogAds(AdsType::RewardedVideo, "getRewardLose", level);
}

void Popup_LoseMerge::CallBack(bool istrue) {
    // An answer that arrives after the coins were paid, or once the screen is gone, pays nothing.
    if (credited_ || !isActiveAndEnabled()) return;
    if (!istrue) {
        if (UI_lucky_Lose* bar = ui_lucky_lose.Get()) bar->resetLuckyLose();
        return;
    }
    credited_ = true;
    SetAcceptInteractable(false);
    StartCoroutine(HideNoThanksNextFrame());
    UI_lucky_Lose* bar = ui_lucky_lose.Get();
    Value_Coin_lose *= static_cast<float>(bar ? bar->value : 1);
    if (platform::Text* onButton = txt_Coin_btnAccept.Get()) onButton->text = flow::PlusText(WholeReward());
    flow::PlaySound("AddCoin");
    flow::CreditCoins(flow::WholeCoins(Value_Coin_lose));
    StartCoroutine(Closing());
}

void Popup_LoseMerge::_onclick_Nothank() {
    if (credited_ || !isActiveAndEnabled()) return;
    credited_ = true;
    flow::PlaySound("AddCoin");
    SetAcceptInteractable(false);
    SetNoThanksShown(false);
    flow::CreditCoins(flow::WholeCoins(Value_Coin_lose));
    if (UI_lucky_Lose* bar = ui_lucky_lose.Get()) bar->CheckClick();
    StartCoroutine(Closing());
    if (flow::ScreensCheckInterstitial()) StartCoroutine(flow::CheckInterstitialAfter(kInterstitialDelay));
}

void Popup_LoseMerge::checkCoinbtnAccept() {
    if (platform::Text* onButton = txt_Coin_btnAccept.Get()) onButton->text = flow::PlusText(Value_test);
}

int Popup_LoseMerge::WholeReward() const {
    uint64_t whole = flow::WholeCoins(Value_Coin_lose);
    return static_cast<int>(std::min<uint64_t>(whole, std::numeric_limits<int>::max()));
}

platform::Coroutine Popup_LoseMerge::ShowNoThanksLater() {
    co_await platform::WaitForSeconds{kNoThanksDelay};
    if (!credited_) SetNoThanksShown(true);
}

platform::Coroutine Popup_LoseMerge::HideNoThanksNextFrame() {
    co_await platform::NextFrame{};
    SetNoThanksShown(false);
}

platform::Coroutine Popup_LoseMerge::Closing() {
    flow::SpawnCoins();
    co_await platform::WaitForSeconds{kClosingSeconds};
    int key = VariableSystem::index_Key();
    Close();
    flow::OpenBonusLevelOrRestart(key);
}

void Popup_LoseMerge::SetNoThanksShown(bool shown) {
    if (platform::Button* button = btn_nothank.Get()) button->gameObject().SetActive(shown);
}

void Popup_LoseMerge::SetAcceptInteractable(bool on) {
    if (platform::Button* button = btn_accept.Get()) button->interactable = on;
}

}  // namespace Quarrytide::Ui_Manager
