#pragma once
// The interstitial pacing numbers, from the remote configuration record and read again whenever
// a new record arrives. Count mode (the default): one interstitial every indexShowAds end-of-level
// checks. Timer mode (the record's Ads_TimeAutoShow above 0, ads not switched off): one once
// timeAutoShowAds seconds of game time have run, so the timer stands still while a full-screen ad
// freezes the game.
#include <cstdint>
#include <string>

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

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Reloads the numbers from the record now held; restarts the timer.
    void GetConfig();
    // A rewarded ad pauses timer mode (true) and its end resumes it (false).
    void OnHandlerWhenRewardAds(bool isReward);
    void CheckShowInterAds(const std::string& where);

  private:
    uint64_t subscription_ = 0;
};
