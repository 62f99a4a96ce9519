/*
 * Dresses the new-hero screen for a free or a paid collect and turns an earned ad into coins. Two
 * stored flags steer it: isCheckFirstNewhero picks the look in OnEnable, and isFirstCollecNewhero
 * decides what the collect button does. On the paid path the button requests an ad, CallBack
 * credits the coins, and CloseLater dismisses the screen. credited_ links these steps and is
 * cleared at each showing.
 */
#include "screens/Popup_NewHero.h"

#include <limits>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/ResultScreenFlow.h"
#include "screens/RewardedOffer.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

namespace {

void SetShown(const platform::Ref<platform::GameObject>& go, bool on) {
    if (platform::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace

void Popup_NewHero::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_NewHero::Close() {
    if (!VariableSystem::isFirstCollecNewhero()) VariableSystem::isFirstCollecNewhero(true);
    PopUpBase::Close();
}

void Popup_NewHero::OnEnable() {
    flow::ShowMrec();
    isNewhero = true;
    credited_ = false;
    isAdPending = false;
    // Still false while the very first new hero shows: the merge sets it after opening the screen.
    const bool paid = VariableSystem::isCheckFirstNewhero();
    SetShown(Txt_Collect, !paid);
    SetShown(img_Ads, paid);
    SetShown(img_Coin, paid);
    SetShown(txt_Free, paid);
    flow::SetCoinOrigin(Spawn_Coin_Pos);
    const int base = VariableSystem::CoinWinreward();
    // The base is widened before the multiplication so that a large one cannot overflow int. A
    // base of 200 gives 1000; a negative one would wrap to a huge unsigned number, so zero and
    // below pay 0.
    Value_Coin_Reward = base > 0 ? 5 * static_cast<uint64_t>(base) : 0;
    SetButtons(true);
    UiManager::SetIsUI(true);
    if (platform::Text* text = txt_Coin_btnCollec.Get()) {
        // For the free hero the amount is still written but is fully transparent.
        text->color = {1, 1, 1, paid ? 1.f : 0.f};
        text->text = "+ " + Formatting_Number::prettyCurrency(Value_Coin_Reward);
    }
}

void Popup_NewHero::OnDisable() {
    flow::HideMrec();
    isNewhero = false;
    UiManager::SetIsUI(false);
}

void Popup_NewHero::SetButtons(bool on) {
    for (platform::Button* b : {btn_Collect.Get(), btn_close.Get()})
        if (b) b->interactable = on;
}

void Popup_NewHero::_onclickBtnCollect() {
    // The first collect ends here, before any ad request or credit.
    if (!VariableSystem::isFirstCollecNewhero()) {
        VariableSystem::isFirstCollecNewhero(true);
        Close();
        return;
    }
    if (credited_) return;
    RewardedOffer::Request(*this, &Popup_NewHero::isAdPending, &Popup_NewHero::CallBack,
                           "getBonusCoinIngame");
}

void Popup_NewHero::CallBack(bool istrue) {
    if (!istrue || credited_) return;
    if (!isActiveAndEnabled()) {
        platform::Debug::Log("new hero: the ad answered after the screen closed; nothing credited");
        return;
    }
    // Set before the payout, so a repeated answer stops at the check above; the buttons then stay
    // off during the wait before closing.
    credited_ = true;
    flow::SpawnCoins();
    SetButtons(false);
    StartCoroutine(CloseLater());
    flow::CreditCoins(Value_Coin_Reward);
    // The balance has just grown, so the buy buttons behind this screen are checked again against
    // it.
    if (Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get()) {
        screen->CheckActiveBtnCoinBuyMelee();
        screen->CheckActiveBtnCoinBuyRange();
    }
}

platform::Coroutine Popup_NewHero::CloseLater() {
    co_await platform::WaitForSeconds{kClosingSeconds};
    Close();
}

}  // namespace Quarrytide::Ui_Manager
