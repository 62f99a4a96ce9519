// The bot on the home screen's services: it takes the daily gift (the five-fold claim on odd
// seeds, falling back to the plain one when no ad answers), opens and claims every online-reward
// box that is ready, and every seventh home screen visits the settings to switch the language
// away and back.
#include <string>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/ScreenView.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Controls.h"
#include "screens/DailyGift.h"
#include "screens/Popup_Ingame.h"
#include "screens/Popup_RateUs.h"
#include "screens/Popup_Setting.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UiManager.h"

using platform::GameObject;

namespace app {
namespace {

// Seconds the bot waits for a rewarded answer before it takes the plain claim instead.
constexpr double kAdPatience = 3;
// Every this many home screens the bot looks into the settings.
constexpr int kSettingsEvery = 7;

bool Active(const platform::Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}

bool Pressable(const platform::Button* b) {
    return b && b->IsPressable();
}

}  // namespace

bool Bot::HomeServicesPending() const {
    if (Shown<DailyGift>()) return true;
    const TimerOnlineReward* online = TimerOnlineReward::instance.Get();
    if (!online) return false;
    if (Active(online->OnlineClicking) || Active(online->OnlineFinish)) return true;
    return HomeWaiting() && Pressable(online->btn_Onclick.Get()) && online->isDoneRunTime;
}

bool Bot::PlayHomeServices() {
    if (DailyGift* gift = DailyGift::instance.Get(); gift && Shown(gift)) {
        if (Active(gift->img_Thank)) {
            if (record_.dailyGift == 0) record_.dailyGift = gift->Valuecoin;
            return Tap(gift->img_Thank.Get()) && Wait(1.6);
        }
        const bool wantAd = config_.seed % 2 == 1;
        platform::Button* x5 = gift->btn_ClaimX5.Get();
        if (wantAd && !giftAdAsked_ && Pressable(x5)) {
            giftAdAsked_ = true;
            giftAdAskedAt_ = session_.gameSeconds();
            record_.dailyGiftClaim = "x5";
            return Tap(&x5->gameObject());
        }
        // Waiting for the ad's answer is handling the gift too: nothing else may close it meanwhile.
        if (giftAdAsked_ && session_.gameSeconds() - giftAdAskedAt_ < kAdPatience) return true;
        platform::Button* claim = gift->btn_Claim.Get();
        if (Pressable(claim) && claim->gameObject().activeInHierarchy()) {
            record_.dailyGiftClaim = "plain";
            return Tap(&claim->gameObject());
        }
        // Today's gift is taken (or the plain button is not out yet): the close button decides.
        return false;
    }
    TimerOnlineReward* online = TimerOnlineReward::instance.Get();
    if (!online || !HomeWaiting()) return false;
    if (Active(online->OnlineFinish)) {
        record_.onlineReward += online->ValueCoin;
        ++record_.onlineBoxes;
        return Tap(online->OnlineFinish.Get()) && Wait(1.6);
    }
    if (Active(online->OnlineClicking)) {
        const char* name =
            (config_.seed + static_cast<uint64_t>(homeScreens_)) % 3 == 0 ? "btn_ClaimX3" : "btn_ClaimNormal";
        GameObject* control = ReachableControl(online->OnlineClicking.Get(), {name});
        if (!control) control = ReachableControl(online->OnlineClicking.Get(), {"btn_ClaimNormal"});
        return control && Tap(control) && Wait(0.2);
    }
    if (online->isDoneRunTime && Pressable(online->btn_Onclick.Get()))
        return Tap(&online->btn_Onclick->gameObject());
    return false;
}

bool Bot::AnswerRatePrompt() {
    Popup_RateUs* prompt = Popup_RateUs::instance.Get();
    if (!prompt || !Shown(prompt) || prompt->imageStar.empty()) return false;
    // One to five stars, the same for the same seed and level.
    const int stars = static_cast<int>((config_.seed * 7 + static_cast<uint64_t>(record_.level)) % 5) + 1;
    platform::Button* star = prompt->imageStar[static_cast<size_t>(stars - 1)].Get();
    if (!star || !Tap(&star->gameObject())) return false;
    record_.rateStars = stars;
    // The prompt closes 0.3 s after the tap.
    for (int i = 0; i < 60 && Shown(prompt); ++i)
        if (!Frame()) return false;
    return true;
}

bool Bot::VisitSettings() {
    if (homeScreens_ % kSettingsEvery != 0) return true;
    auto* ingame = Popup_Ingame::instance.Get();
    if (!ingame || !UiManager::instance) return true;
    GameObject* open = ReachableControl(ingame, {"btn_Setting"});
    if (!open || !Tap(open)) return true;
    auto* settings = Popup_Setting::instance.Get();
    if (!settings || !Shown(settings)) return true;
    GameObject* dropObject = FindNamed(&settings->gameObject(), {"Dropdown"});
    auto* dropdown = dropObject ? dropObject->GetComponent<platform::Dropdown>() : nullptr;
    if (dropdown && dropdown->IsPressable() && !dropdown->options.empty()) {
        const int home = dropdown->value();
        const int away = static_cast<int>((config_.seed + static_cast<uint64_t>(homeScreens_)) %
                                          (dropdown->options.size() - 1)) +
                         1;
        const int other = (home + away) % static_cast<int>(dropdown->options.size());
        for (int choice : {other, home}) {
            if (!Tap(dropObject)) break;
            if (!dropdown->isExpanded() || !dropdown->Choose(choice)) break;
            ++record_.languageSwitches;
            if (!Frame()) return false;
        }
    }
    GameObject* close = ReachableControl(settings, {"btn_Close"});
    if (close) Tap(close);
    return Until("settings closed", 3, [&] { return !Shown(settings); });
}

}  // namespace app
