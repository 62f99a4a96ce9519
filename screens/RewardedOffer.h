#pragma once
// The rewarded-ad request of an offer screen (extra coins, reinforcement, new-hero coins): with the
// debug no-ads switch on the answer is "earned" at once and nothing is logged; otherwise the ad is
// asked for through SX_Interface under "reward_ads" and the request is logged under the offer's
// own placement. While one request waits for its answer a second tap asks for nothing; the answer
// reaches the screen only while the screen still exists.
#include <string>

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/log/Debug.h"
#include "telemetry/LogManager.h"

namespace RewardedOffer {

// `pending` is the screen's own flag (cleared when its answer arrives, and by the screen when it
// shows again: an ad that never answers must not lock the offer for good). False when nothing was
// asked for.
template <class Screen>
bool Request(Screen& screen, bool Screen::*pending, void (Screen::*answer)(bool),
             const std::string& placement) {
    if (screen.*pending) {
        platform::Debug::Log(placement + ": a rewarded ad is already on its way");
        return false;
    }
    ShowAds* ads = ShowAds::instance.Get();
    if (ads && ads->isCheating) {
        (screen.*answer)(true);
        return true;
    }
    SX_Interface* facade = SX_Interface::current.Get();
    if (!facade) {
        platform::Debug::LogError(placement + ": no ad service to ask for a rewarded ad");
        return false;
    }
    const int level = VariableSystem::currentLevel();
    screen.*pending = true;
    platform::Ref<Screen> self(&screen);
    facade->ShowRewardAds("reward_ads", level, [self, pending, answer](bool earned) {
        Screen* s = self.Get();
        if (!s) return;
        s->*pending = false;
        (s->*answer)(earned);
    });
    LogManager::LogAds(AdsType::RewardedVideo, placement, level);
    return true;
}

}  // namespace RewardedOffer
