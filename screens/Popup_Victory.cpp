#include "screens/Popup_Victory.h"

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/Popup_Ingame.h"
#include "screens/ResultScreenFlow.h"
#include "screens/ResultScreenSteps.h"
#include "screens/UiManager.h"
#include "telemetry/LogManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

namespace {

void MarkFirstRewardSeen() {
    if (VariableSystem::currentLevel() == 2 && !VariableSystem::isRewardFirstAds())
        VariableSystem::isRewardFirstAds(true);
}

}  // namespace

void Popup_Victory::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_Victory::Open() {
    ResultScreenSteps::PauseBackground();
    PopUpBase::Open();
}

void Popup_Victory::Close() {
    ResultScreenSteps::EndFight();
    ResultScreenSteps::SetEffectsVolume(1);
    PopUpBase::Close();
}

void Popup_Victory::OnEnable() {
    flow::ShowMrec();
    flow::SetRefereeResult(true, false);
    flow::StopFighterAnimations();
    VariableSystem::currentLevel += 1;

    ResultScreenSteps::SetEffectsVolume(1);
    VariableSystem::Index_Lose(0);
    credited_ = false;
    SetAcceptInteractable(true);

    Value_Coin_Reward = VariableSystem::CoinWinreward();
    if (platform::Text* body = txt_Value_Coin.Get()) body->text = flow::CoinText(Value_Coin_Reward);
    if (platform::Text* onButton = txt_Coin_btnAccept.Get())
        onButton->text = flow::CoinText(Value_Coin_Reward);
    Value_test = Value_Coin_Reward;

    UiManager::SetIsUI(true);
    flow::SetCoinOrigin(Spawn_Coin_Pos);
    SetNoThanksShown(false);
    StartCoroutine(ShowNoThanksLater());
    flow::PlaySound("Victory");
}

void Popup_Victory::OnDisable() {
    flow::HideMrec();
    MarkFirstRewardSeen();
    flow::SetRefereeResult(false, false);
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
    if (UI_lucky_victory* bar = ui_lucky_victory.Get()) bar->CheckClick();
    ShowAds* ads = ShowAds::instance.Get();
    if (ads && ads->isCheating) {
        CallBack(true);
        return;
    }
    // The level just won: the counter advanced when the screen showed.
    int level = VariableSystem::currentLevel() - 1;
    if (SX_Interface* facade = SX_Interface::current.Get()) {
        platform::Ref<Popup_Victory> self(this);
        facade->ShowRewardAds("reward_ads", level, [self](bool earned) {
            if (Popup_Victory* screen = self.Get()) screen->CallBack(earned);
        });
    }
    LogManager::LogAds(AdsType::RewardedVideo, "getRewardWin", level);
}

void Popup_Victory::CallBack(bool istrue) {
    // An answer that arrives after the coins were paid, or once the screen is gone, pays nothing.
    if (credited_ || !isActiveAndEnabled()) return;
    if (!istrue) {
        if (UI_lucky_victory* bar = ui_lucky_victory.Get()) bar->resetLUcky();
        return;
    }
    credited_ = true;
    SetAcceptInteractable(false);
    StartCoroutine(HideNoThanksNextFrame());
    UI_lucky_victory* bar = ui_lucky_victory.Get();
    Value_Coin_Reward = flow::Times(Value_Coin_Reward, bar ? bar->value : 1);
    if (platform::Text* onButton = txt_Coin_btnAccept.Get())
        onButton->text = flow::PlusText(Value_Coin_Reward);
    flow::PlaySound("AddCoin");
    flow::CreditCoins(flow::WholeCoins(Value_Coin_Reward));
    StartCoroutine(Closing());
}

void Popup_Victory::_onclick_Nothank() {
    if (credited_ || !isActiveAndEnabled()) return;
    credited_ = true;
    flow::PlaySound("AddCoin");
    SetAcceptInteractable(false);
    SetNoThanksShown(false);
    if (UI_lucky_victory* bar = ui_lucky_victory.Get()) bar->CheckClick();
    StartCoroutine(Closing());
    flow::CreditCoins(flow::WholeCoins(Value_Coin_Reward));
    if (Popup_Ingame* hud = Popup_Ingame::instance.Get()) hud->SetTextCoin();
    // No end-of-level interstitial right after level 2 is won.
    if (flow::ScreensCheckInterstitial() && VariableSystem::currentLevel() != 3)
        StartCoroutine(flow::CheckInterstitialAfter(kInterstitialDelay));
}

void Popup_Victory::checkCoinbtnAccept() {
    if (platform::Text* onButton = txt_Coin_btnAccept.Get()) onButton->text = flow::PlusText(Value_test);
}

platform::Coroutine Popup_Victory::ShowNoThanksLater() {
    co_await platform::WaitForSeconds{kNoThanksDelay};
    if (!credited_) SetNoThanksShown(true);
}

platform::Coroutine Popup_Victory::HideNoThanksNextFrame() {
    co_await platform::NextFrame{};
    SetNoThanksShown(false);
}

platform::Coroutine Popup_Victory::Closing() {
    flow::SpawnCoins();
    co_await platform::WaitForSeconds{kClosingSeconds};
    int key = VariableSystem::index_Key();
    Close();
    flow::OpenBonusLevelOrRestart(key);
}

void Popup_Victory::SetNoThanksShown(bool shown) {
    if (platform::Button* button = btn_nothank.Get()) button->gameObject().SetActive(shown);
}

void Popup_Victory::SetAcceptInteractable(bool on) {
    if (platform::Button* button = btn_accept.Get()) button->interactable = on;
}

}  // namespace Quarrytide::Ui_Manager
