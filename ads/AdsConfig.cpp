#include "ads/AdsConfig.h"

#include "ads/RemoteRecord.h"
#include "ads/SX_Interface.h"
#include "core/VariableSystem.h"

void AdsConfig::Awake() {
    QSDK_PersistentSingleton::Awake();
    if (_instance.Get() != this) return;
    platform::Ref<AdsConfig> self(this);
    subscription_ = RemoteRecord::SubscribeArrival([self] {
        if (self) self->GetConfig();
    });
}

void AdsConfig::OnDestroy() {
    if (subscription_) RemoteRecord::UnsubscribeArrival(subscription_);
    subscription_ = 0;
}

void AdsConfig::Start() {
    isShowing = false;
    GetConfig();
}

void AdsConfig::GetConfig() {
    timeAutoShowAds = RemoteRecord::Ads_TimeAutoShow();
    indexShowAds = RemoteRecord::Ads_IndexShowAds();
    levelStartShowAds = RemoteRecord::Ads_LevelStartAds();
    timer = 0;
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
