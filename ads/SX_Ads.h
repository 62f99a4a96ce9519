#pragma once
// The one owner of the ad mediation SDK. It initialises the SDK, keeps one ad of each format
// loaded (interstitial, rewarded, banner, MREC, app-open), shows them when the facade asks, retries
// failed interstitial and rewarded loads with a growing delay, freezes game time while a
// full-screen ad is up, and hands interstitials and app-open ads it cannot serve to the backup
// manager (AppOpenAdManager).
//
// Two flags tell the app-open logic that a full-screen ad is on screen or just went away:
// isShowingNormalAd (interstitial or rewarded, either SDK; cleared 2 s after it closes) and
// isShowingAOA (mediation app-open; cleared 8 s after). Several clearing sequences may be pending
// at once; each clears its flag when its time is up.
//
// SDK callbacks arrive on the main thread through the frame loop. One for another unit id than
// ours, or one that arrives twice (a second hidden, a load answer with no load in flight), is
// logged and ignored.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdk/AdMediationSdk.h"

class SX_Ads : public platform::Component {
  public:
    static inline platform::Ref<SX_Ads> Current;

    static constexpr float kNormalAdClearSeconds = 2;
    static constexpr float kAppOpenClearSeconds = 8;
    // Longest wait between load retries, as a power of two: 2^6 = 64 s.
    static constexpr int kMaxRetryExponent = 6;

    std::string interAdUnitId, RewardAdUnitId, bannerAdUnitId, AppOpenAdUnitId, mrecAdUnitId;
    int retryAttemptInter = 0;
    int retryAttemptReward = 0;
    bool isWatchedVideo = false;
    std::function<void(bool)> RewardedCompleteCallback;
    bool isShowingNormalAd = false;
    bool mrecIsLoaded = false;
    bool isShowingAOA = false;

    // Seconds before the n-th consecutive failed load is retried: 2^min(6, n).
    static float RetryDelaySeconds(int attempt);

    // Reads the unit ids and the key from settings, then starts the SDK.
    void Awake() override;
    void OnDestroy() override;

    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedAd();
    // `callback(earned)` once the ad is hidden; never when no ad could be shown. A call without a
    // callback keeps the one stored by an earlier call.
    void ShowRewardedAd(std::function<void(bool)> callback);
    void ShowBanner();
    void HideBanner();
    void LoadMRec();
    void ShowMRec();
    void StopMRecAutoRefresh();
    void DestroyMREC();
    void InitAOA();
    void ShowAdIfReady();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);

    // SDK callbacks.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const platform::sdk::AdErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const platform::sdk::AdErrorInfo& errorInfo,
                                              const platform::sdk::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string&, const platform::sdk::AdInfo&) {}
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const platform::sdk::AdErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const platform::sdk::AdErrorInfo& errorInfo,
                                          const platform::sdk::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string&, const platform::sdk::AdInfo&) {}
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::sdk::AdReward& reward,
                                         const platform::sdk::AdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const platform::sdk::AdErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string&, const platform::sdk::AdInfo&) {}
    void OnMRecAdExpandedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnMRecAdCollapsedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void HandleAdDidPresentFullScreenContent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);
    void OnAppOpenAdDisplayFailedEvent(const std::string& adUnitId, const platform::sdk::AdErrorInfo& errorInfo,
                                       const platform::sdk::AdInfo& adInfo);

    // The app-open overlay: the loading scene's LoadingAOA while that scene exists, else the
    // ad layer's shared loading overlay (nullptr when neither is there).
    static platform::GameObject* AppOpenOverlay();
    static inline platform::Ref<platform::GameObject> sharedLoadingOverlay;

  private:
    // Where a full-screen format stands, to tell a real callback from a repeated one.
    struct FullScreen {
        bool loading = false;
        bool showing = false;    // shown, displayed callback not yet in
        bool displayed = false;  // on screen, hidden callback not yet in
    };

    void OnSdkInitialized();
    void SetUpInterstitial();
    void SetUpRewarded();
    void SetUpBanner();
    void SetUpMRec();
    // False (and logged) when the callback is for another unit or comes when nothing waits for it.
    bool Expected(const char* callback, const std::string& ours, const std::string& adUnitId, bool waiting);
    platform::Coroutine RetryLoad(bool rewarded, float seconds);
    platform::Coroutine ClearNormalAdLater();
    platform::Coroutine ClearAppOpenLater();
    static void SetOverlay(bool shown);

    bool sdkStarted_ = false;
    bool sdkReady_ = false;
    FullScreen inter_, reward_, appOpen_;
};
