/*
 * Takes the extra-coin offer from showing to payment. OnEnable fixes the amount and enables the
 * buttons, accept asks for the ad, and Callback credits the coins, refreshes the merge screen's
 * buy buttons and starts the delayed close. The flag credited_ guards both the request and the
 * answer.
 */
#include "screens/Popup_ExtraCoin.h"

#include <algorithm>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/ResultScreenFlow.h"
#include "screens/RewardedOffer.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

void Popup_ExtraCoin::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_ExtraCoin::OnEnable() {
    credited_ = false;
    isAdPending = false;
    SetButtons(true);
    // A negative amount becomes 0 here, because Callback casts it to an unsigned type, where -5
    // would turn into a huge credit.
    value_coin = std::max(VariableSystem::valueCoinExtra(), 0);
    if (platform::Text* text = txt_value_coin.Get()) text->text = flow::CoinText(value_coin);
    UiManager::SetIsUI(true);
    flow::ShowMrec();
}

void Popup_ExtraCoin::OnDisable() {
    flow::HideMrec();
    UiManager::SetIsUI(false);
}

void Popup_ExtraCoin::SetButtons(bool on) {
    for (platform::Button* b : {btn_Claim.Get(), btn_Close.Get()})
        if (b) b->interactable = on;
}

void Popup_ExtraCoin::_Onclick_Accept() {
    if (credited_) return;
    RewardedOffer::Request(*this, &Popup_ExtraCoin::isAdPending, &Popup_ExtraCoin::Callback,
                           "getBonusCoinIngame");
}

void Popup_ExtraCoin::Callback(bool istrue) {
    if (!istrue || credited_) return;
    if (!isActiveAndEnabled()) {
        platform::Debug::Log("extra coins: the ad answered after the offer closed; nothing credited");
        return;
    }
    // Set ahead of the payment so that a repeated answer stops at the first test.
    credited_ = true;
    SetButtons(false);
    flow::PlaySound("AddCoin");
    if (platform::Text* text = txt_value_coin.Get()) flow::SetCoinOrigin(&text->gameObject());
    flow::CreditCoins(static_cast<uint64_t>(value_coin));
    flow::SpawnCoins();
    // The balance has just risen, so a buy button that asked for an ad may now be payable with
    // coins.
    if (Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get()) {
        screen->CheckValueTxtCoinBuy();
        screen->CheckActiveBtnCoinBuyMelee();
        screen->CheckActiveBtnCoinBuyRange();
    }
    StartCoroutine(CloseLater());
}

platform::Coroutine Popup_ExtraCoin::CloseLater() {
    co_await platform::WaitForSeconds{kClosingSeconds};
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_ExtraCoin();
    else
        Close();
}

}  // namespace Quarrytide::Ui_Manager
