/*
 * Loads the interstitial pacing numbers and runs timer mode. Update only raises isShowing when the
 * time is up; the ad itself goes out at the next CheckShowInterAds, which lowers the flag and so
 * lets the timer run again. A rewarded ad can suspend this cycle in between.
 */
#include "ads/AdsConfig.h"

#include "ads/SX_Interface.h"
#include "core/VariableSystem.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfigManager.h"

void AdsConfig::Awake() {
    QSDK_PersistentSingleton::Awake();
    if (_instance.Get() != this) return;
    platform::Ref<AdsConfig> self(this);
    subscription_ = ZRNetWork::NetManager::OnCallback.Subscribe([self] {
        if (self) self->GetConfig();
    });
}

void AdsConfig::OnDestroy() {
    if (subscription_) ZRNetWork::NetManager::OnCallback.Unsubscribe(subscription_);
    subscription_ = 0;
}

void AdsConfig::Start() {
    isShowing = false;
    GetConfig();
}

void AdsConfig::GetConfig() {
    const ZRNetWork::DataRemote& remote = ZRNetWork::RemoteConfigManager::Config().data;
    timeAutoShowAds = remote.Ads_TimeAutoShow;
    indexShowAds = remote.Ads_IndexShowAds;
    levelStartShowAds = remote.Ads_LevelStartAds;
    timer = 0;
    // isShowAds() reads backwards: true means ads are switched off.
    isAutoShowAds = timeAutoShowAds > 0 && !VariableSystem::isShowAds();
}

void AdsConfig::Update() {
    if (!isAutoShowAds || isShowing) return;
    timer += platform::Time::deltaTime();
    if (timer >= static_cast<float>(timeAutoShowAds)) {
        isShowing = true;
        timer = 0;
    }
}

// isChangeByReward remembers that the pause was made here. Without it, the end of a rewarded ad
// would turn timer mode on for a player who is in count mode.
void AdsConfig::OnHandlerWhenRewardAds(bool isReward) {
    if (isReward && isAutoShowAds) {
        isChangeByReward = true;
        isAutoShowAds = false;
    } else if (!isReward && isChangeByReward) {
        isAutoShowAds = true;
        isChangeByReward = false;
    }
}

void AdsConfig::CheckShowInterAds(const std::string& /*where*/) {
    platform::Debug::Log("show interads");
    if (!isAutoShowAds) {
        platform::Debug::Log("Show intern ads");
        return;
    }
    if (!isShowing) return;
    if (SX_Interface* ads = SX_Interface::current.Get()) ads->ShowInterAds("", 0);
    isShowing = false;
}
