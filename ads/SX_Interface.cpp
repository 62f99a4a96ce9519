// Minimal: the owning area completes this.
#include "ads/SX_Interface.h"

#include <algorithm>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"

void SX_Interface::Awake() {
    SharedInstance::RegisterFirst(current, this);
}

void SX_Interface::ShowInterAds(const std::string& /*where*/, int /*level*/) {
    calls.emplace_back("ShowInterAds");
}

void SX_Interface::ShowRewardAds(const std::string& /*where*/, int /*level*/,
                                 std::function<void(bool)> /*callback*/) {
    calls.emplace_back("ShowRewardAds");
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

int SX_Interface::CountCalls(std::string_view name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}
