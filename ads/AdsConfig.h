// Minimal: the owning area completes this.
#pragma once
// The interstitial pacing numbers. Until the remote configuration is read they keep the record's
// defaults: count mode, one interstitial every check.
#include "core/Singleton.h"

class AdsConfig : public ZRSDK::Singleton::QSDK_PersistentSingleton<AdsConfig> {
  public:
    int timeAutoShowAds = 0;
    float timer = 0;
    bool isAutoShowAds = false;
    bool isShowing = false;
    int indexShowAds = 1;
    int levelStartShowAds = 1;
    bool isChangeByReward = false;

    bool IsAutoShowAds() const { return isAutoShowAds; }
    bool IsShowing() const { return isShowing; }
    void IsShowing(bool on) { isShowing = on; }
};
