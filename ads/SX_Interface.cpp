#include "ads/SX_Interface.h"

#include <algorithm>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "platform/settings/Settings.h"

void SX_Interface::Awake() {
    SharedInstance::RegisterFirst(current, this);
}

void SX_Interface::ShowInterAds(const std::string& where, int level) {
    calls.emplace_back("ShowInterAds");
    platform::Debug::Log("Interstitial (stand-in) at \"" + where + "\", level " + std::to_string(level));
}

void SX_Interface::ShowRewardAds(const std::string& where, int /*level*/,
                                 std::function<void(bool)> callback) {
    calls.emplace_back("ShowRewardAds");
    const platform::Settings& settings = platform::Settings::Shared();
    std::string mode = settings.Get(kRewardStandIn, "grant");
    if (mode != "grant" && mode != "refuse") {
        if (mode != "none")
            platform::Debug::LogWarning("Setting " + std::string(kRewardStandIn) + " = \"" + mode +
                                        "\" is not grant, refuse or none; no rewarded ad shown");
        platform::Debug::Log("Rewarded ad (stand-in) at \"" + where + "\": no ad available");
        return;
    }
    platform::Debug::Log("Rewarded ad (stand-in) at \"" + where + "\": " + mode);
    if (!callback) return;
    float seconds = std::max(0.0f, settings.GetFloat(kRewardSeconds, 0.5f));
    StartCoroutine(AnswerReward(std::move(callback), mode == "grant", seconds));
}

platform::Coroutine SX_Interface::AnswerReward(std::function<void(bool)> callback, bool earned,
                                               float seconds) {
    co_await platform::WaitForSecondsRealtime{seconds};
    callback(earned);
}

void SX_Interface::ShowBanner(const std::string& /*where*/, int /*level*/) {
    calls.emplace_back("ShowBanner");
}

void SX_Interface::DestroyBanner() {
    calls.emplace_back("DestroyBanner");
}

void SX_Interface::ShowAppOpenAd() {
    platform::Debug::Log("Show AOA");
    if (VariableSystem::isShowAds() || isRateProgress) return;
    calls.emplace_back("ShowAppOpenAd");
}

void SX_Interface::SetRewardStandIn(std::string_view mode) {
    platform::Settings::Shared().Set(kRewardStandIn, mode);
}

int SX_Interface::CountCalls(std::string_view name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}
