/*
 * Shows the amount of the claim just made and, on a tap, closes the gift popup after a short wait;
 * Open_Mrec and Close_Mrec are called as a pair around each showing.
 */
#include "screens/EffectThank.h"

#include "screens/DailyGift.h"
#include "screens/Formatting_Number.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

void EffectThank::OnEnable() {
    // Still true from the last tap; without the reset no later tap would be taken.
    closing_ = false;
    const DailyGift* gift = DailyGift::instance.Get();
    if (platform::Text* text = txt_valueCoin.Get())
        text->text = Formatting_Number::prettyCurrency(gift ? gift->Valuecoin : 0);
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_Mrec();
}

void EffectThank::OnDisable() {
    if (UiManager* ui = UiManager::instance.Get()) ui->Close_Mrec();
}

void EffectThank::_OnclickTapto() {
    // Further taps during the wait would start more coroutines and close twice.
    if (closing_) return;
    closing_ = true;
    StartCoroutine(CloseGiftLater());
}

platform::Coroutine EffectThank::CloseGiftLater() {
    co_await platform::WaitForSeconds{kCloseSeconds};
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_Dailygift();
    else if (DailyGift* gift = DailyGift::instance.Get())
        gift->Close();
    // The overlay belongs to this claim: the next opening of the gift starts without it.
    gameObject().SetActive(false);
}

}  // namespace Quarrytide::Ui_Manager
