/*
 * Shows the gift calendar and pays out the current day, either plainly or fivefold after a
 * rewarded ad. The claim flag and the day counter live in VariableSystem, shared by both claim
 * paths: each one checks the flag, reads the amount, sets the flag, credits the coins, advances
 * the day and redraws the cells. Opening the popup redraws them as well and brings the plain claim
 * button in after a delay.
 */
#include "screens/DailyGift.h"

#include <string>

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "platform/locale/Localization.h"
#include "screens/Formatting_Number.h"
#include "screens/Music.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/StoreCoin.h"
#include "screens/TextCase.h"
#include "telemetry/LogManager.h"

namespace Quarrytide::Ui_Manager {

using EndlessRun::UiManager::StoreCoin;

void DailyGift::Awake() {
    SharedInstance::Register(instance, this);
}

void DailyGift::OnEnable() {
    if (platform::Button* claim = btn_Claim.Get()) claim->gameObject().SetActive(false);
    if (platform::Button* x5 = btn_ClaimX5.Get()) x5->interactable = !VariableSystem::isCheckClaimDaily();
    ShowDailyGift(false);
    StartCoroutine(ShowClaimButtonLater());
}

platform::Coroutine DailyGift::ShowClaimButtonLater() {
    co_await platform::WaitForSeconds{kClaimButtonDelay};
    if (platform::Button* claim = btn_Claim.Get()) {
        claim->gameObject().SetActive(true);
        // Usable even when today's gift is taken, because a press then just closes the popup.
        claim->interactable = true;
    }
}

// With today at 3, cells 1 and 2 get both flags false, cell 3 gets both true and later cells only
// isNotAvailableYet. After a claim the counter has already moved on, so true is passed to keep the
// next day's cell from being marked as today's.
void DailyGift::ShowDailyGift(bool isShowByButtonClaim) {
    const int today = VariableSystem::DayInDailyGift();
    const std::string dayWord = platform::Localization::Shared().Translate("DAY");
    for (size_t i = 0; i < gifts.size(); ++i) {
        GifDisplayInfor* cell = gifts[i].Get();
        if (!cell) continue;
        const int day = static_cast<int>(i) + 1;
        if (platform::Text* value = cell->giftValue.Get())
            value->text = i < giftValue.size() ? Formatting_Number::ThousandsText(giftValue[i]) : "";
        if (platform::Text* label = cell->giftDay.Get())
            label->text = TextCase::ToUpper(dayWord + " " + std::to_string(day));
        if (day < today) {
            cell->isNotAvailableYet = false;
            cell->isTodayGift = false;
        } else {
            cell->isNotAvailableYet = true;
            cell->isTodayGift = day == today && !isShowByButtonClaim;
        }
        cell->UpdateDisplayInfor();
    }
}

// Days count from 1 and the list from 0, so seven values accept days 1 to 7. A negative value is
// refused because the cast to uint64_t would turn it into a huge amount. On failure out is left
// untouched.
bool DailyGift::TodaysValue(uint64_t& out) const {
    const int day = VariableSystem::DayInDailyGift();
    if (day < 1 || day > static_cast<int>(giftValue.size()) || giftValue[day - 1] < 0) {
        platform::Debug::LogError("daily gift: no gift value for day " + std::to_string(day));
        return false;
    }
    out = static_cast<uint64_t>(giftValue[day - 1]);
    return true;
}

void DailyGift::MarkCalendarClaimed() {
    if (Popup_HomeLevel* home = Popup_HomeLevel::instance.Get()) home->ShowCalendarState();
}

void DailyGift::SetClaimButtonsInteractable(bool on) {
    if (platform::Button* claim = btn_Claim.Get()) claim->interactable = on;
    if (platform::Button* x5 = btn_ClaimX5.Get()) x5->interactable = on;
}

void DailyGift::ClaimNormalButton() {
    if (VariableSystem::isCheckClaimDaily()) {
        Close();
        return;
    }
    uint64_t amount = 0;
    // Read before the flag is set, so a day without a value does not use up the claim.
    if (!TodaysValue(amount)) return;
    if (Music* music = Music::instance.Get()) music->CallbackMusic("AddCoin");
    VariableSystem::isCheckClaimDaily(true);
    MarkCalendarClaimed();
    StoreCoin* burst = StoreCoin::instance.Get();
    if (burst) burst->parent = btn_Claim.Get() ? &btn_Claim->gameObject() : nullptr;
    SetClaimButtonsInteractable(false);
    // EffectThank shows Valuecoin when it is enabled, so the amount has to be stored before
    // ShowThanks.
    Valuecoin = amount;
    VariableSystem::PlusCoin(amount);
    // Must follow TodaysValue, which picks the amount by this counter, and precede the redraw,
    // which reads it again.
    VariableSystem::DayInDailyGift(VariableSystem::DayInDailyGift() + 1);
    ShowDailyGift(true);
    if (burst) burst->Onclcick();
    StartCoroutine(ShowThanks());
}

void DailyGift::_Onlick_ClaimX5() {
    ShowAds* pacing = ShowAds::instance.Get();
    if (pacing && pacing->isCheating) {
        CallBackClaimX5(true);
        return;
    }
    // The answer may come after the popup is gone, so the callback goes through a Ref and drops it
    // in that case.
    platform::Ref<DailyGift> self(this);
    if (SX_Interface* ads = SX_Interface::current.Get())
        ads->ShowRewardAds("reward_ads", VariableSystem::currentLevel(), [self](bool earned) {
            if (DailyGift* gift = self.Get()) gift->CallBackClaimX5(earned);
        });
    LogManager::LogAds(AdsType::RewardedVideo, "getDailyGiftX5", VariableSystem::currentLevel());
}

void DailyGift::CallBackClaimX5(bool istrue) {
    // A late or repeated answer after today's gift was taken pays nothing.
    if (!istrue || VariableSystem::isCheckClaimDaily()) return;
    uint64_t amount = 0;
    if (!TodaysValue(amount)) return;
    if (Music* music = Music::instance.Get()) music->CallbackMusic("AddCoin");
    VariableSystem::isCheckClaimDaily(true);
    MarkCalendarClaimed();
    SetClaimButtonsInteractable(false);
    if (StoreCoin* burst = StoreCoin::instance.Get())
        burst->parent = btn_ClaimX5.Get() ? &btn_ClaimX5->gameObject() : nullptr;
    // A gift of 200 pays 1000; Valuecoin takes the multiplied amount, so the thanks text matches
    // what is credited.
    amount *= kFiveFold;
    Valuecoin = amount;
    VariableSystem::PlusCoin(amount);
    StartCoroutine(ShowThanks());
    VariableSystem::DayInDailyGift(VariableSystem::DayInDailyGift() + 1);
    ShowDailyGift(true);
}

platform::Coroutine DailyGift::ShowThanks() {
    if (platform::GameObject* thanks = img_Thank.Get()) thanks->SetActive(true);
    co_await platform::WaitForSeconds{2};
}

}  // namespace Quarrytide::Ui_Manager
