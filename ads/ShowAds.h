#pragma once
// Decides when an interstitial is shown: the end-of-level check, every indexShowAds-th call in
// count mode or once the timer ran out in timer mode (AdsConfig). It also shows or hides the
// banner when the scene starts.
#include "platform/engine/Engine.h"

class ShowAds : public platform::Component {
  public:
    static inline platform::Ref<ShowAds> instance;

    // Debug no-ads switch: no interstitials, and rewarded offers grant at once without an ad.
    bool isCheating = false;

    void Awake() override;
    void Start() override;
    void CheckShowInterAds();
    // The one-time interstitial after level 1, when nothing has shown one yet. No moment of the
    // game calls it; a scene control may.
    void CheckShowAdsFirst();
    void DesTroyBanner();

  private:
    platform::Coroutine BannerAtStart();
    // Covers the screen for a moment while the interstitial is asked for.
    static void ShowLoadingOverlay();
};
