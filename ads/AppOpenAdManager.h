#pragma once
// The backup ad SDK next to the mediation SDK: it gathers consent, initialises the backup SDK
// (at once, and again once consent allows ads), and keeps one backup app-open ad and one backup
// interstitial loaded, each from a waterfall of three units tried in order. SX_Ads hands it the
// app-open and interstitial requests it cannot serve itself.
//
// Tiers: a failed load moves to the next tier at once; after the third failure the tier goes
// back to 1 and nothing more is loaded until the next trigger (an app-open ad dismissed or failed,
// a backup interstitial request, a re-initialisation). A successful load keeps its tier, so the
// next load starts where the last one succeeded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdk/BackupAdSdk.h"
#include "platform/sdk/ConsentSdk.h"

class AppOpenAdManager : public platform::Component {
  public:
    static inline platform::Ref<AppOpenAdManager> Instance;

    static constexpr float kAppOpenClearSeconds = 8;
    static constexpr float kInterClearSeconds = 2;

    std::string ID_TIER_1, ID_TIER_2, ID_TIER_3;
    std::string ID_INTER_TIER_1, ID_INTER_TIER_2, ID_INTER_TIER_3;
    std::vector<std::string> testDeviceIds;

    std::shared_ptr<platform::sdk::BackupAd> _appOpenAd;
    std::shared_ptr<platform::sdk::BackupAd> _interstitialAd;
    bool isShowingAd = false;
    std::optional<bool> _isInitialized;
    int tierIndex = 1;
    int tier_inter_index = 1;

    // First wins; reads the unit ids from settings.
    void Awake() override;
    void Start() override;

    void InitializeBackupAds();
    void ReInitializeBackupAds();
    void OnConsentInfoUpdated(std::optional<platform::sdk::ConsentError> consentError);

    void LoadAd();
    void DestroyOldAOAAd();
    void ShowAdIfAvailable();
    void RequestAndLoadInterstitialAd();
    void DestroyAd();
    void ShowBackupInterstitialAd();

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const platform::sdk::BackupAdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdPaidEventAOA(int64_t valueMicros, const std::string& currencyCode);
    void HandleOnAdOpening();
    void HandleOnAdClosed();
    void HandleAdFullScreenContentFailed(const platform::sdk::BackupAdError& error);
    void HandleAdPaidEventInter(int64_t valueMicros, const std::string& currencyCode);
    void RegisterEventHandlers(platform::sdk::BackupAd& ad);
    void RegisterEventHandlersInter(platform::sdk::BackupAd& ad);

    // The unit of a tier: 2 and 3 their own, any other value tier 1.
    const std::string& AppOpenUnit(int tier) const;
    const std::string& InterUnit(int tier) const;

  private:
    // One initialisation; `guarded` skips it when one already started.
    void Initialize(bool guarded);
    void OnInitialized(std::optional<platform::sdk::BackupInitStatus> status);
    // Reports a paid impression of the backup SDK in `format` ("APPOPEN", "INTER").
    static void ReportPaid(int64_t valueMicros, const std::string& currencyCode, const char* format);
    platform::Coroutine ClearShowingAdLater();
    platform::Coroutine ClearNormalAdLater();
    // Each load's answer checks it is still the latest of its kind, so a stale one is ignored.
    int appOpenLoad_ = 0;
    int interLoad_ = 0;
};
