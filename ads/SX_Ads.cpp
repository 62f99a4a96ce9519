/*
 * Drives the mediation SDK's interstitial, rewarded, banner, MREC and app-open ads. Awake reads
 * the ids and starts the SDK; its ready notice attaches the listeners and begins the first loads.
 * For the full-screen formats a small state of loading, showing and displayed follows each ad, and
 * an SDK event is acted on only when that state expects it. Interstitial and app-open requests
 * that cannot be met go to AppOpenAdManager, and isShowingNormalAd and isShowingAOA are what both
 * classes consult before an app-open ad. Revenue from all formats ends in one handler.
 */
#include "ads/SX_Ads.h"

#include <algorithm>
#include <cmath>

#include "ads/AdUnitIds.h"
#include "ads/AppOpenAdManager.h"
#include "ads/SX_Interface.h"
#include "core/LoadMainScene.h"
#include "core/VariableSystem.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/Sdks.h"
#include "telemetry/Analytics_Service.h"
#include "telemetry/AttributionTracking.h"

using platform::Debug;
using platform::sdk::AdErrorInfo;
using platform::sdk::AdInfo;
using platform::sdk::AdMediationSdk;
using platform::sdk::Sdks;

namespace {

AdMediationSdk& Sdk() {
    return Sdks::Mediation();
}

// What a failure says about itself: the load-failure text when there is one, else the message.
std::string Description(const AdErrorInfo& e) {
    return e.adLoadFailureInfo.empty() ? e.message : e.adLoadFailureInfo;
}

std::string Flag(bool on) {
    return on ? "True" : "False";
}

}  // namespace

// Doubles with each failed attempt: 1 gives 2 seconds, 2 gives 4, 3 gives 8, up to the cap set by
// kMaxRetryExponent. The clamp also turns a negative attempt into 0, which is 1 second.
float SX_Ads::RetryDelaySeconds(int attempt) {
    return std::ldexp(1.0f, std::clamp(attempt, 0, kMaxRetryExponent));
}

void SX_Ads::Awake() {
    // The latest instance to wake takes over, unlike AppOpenAdManager, where the first one stays.
    Current = this;
    interAdUnitId = AdUnitIds::UnitId(AdUnitIds::kInterUnit);
    RewardAdUnitId = AdUnitIds::UnitId(AdUnitIds::kRewardUnit);
    bannerAdUnitId = AdUnitIds::UnitId(AdUnitIds::kBannerUnit);
    AppOpenAdUnitId = AdUnitIds::UnitId(AdUnitIds::kAppOpenUnit);
    mrecAdUnitId = AdUnitIds::UnitId(AdUnitIds::kMrecUnit);
    const std::string key = AdUnitIds::SdkKey();
    if (key.empty()) return;  // every mediation format stays off; the backup SDK still serves

    AdMediationSdk& sdk = Sdk();
    // The listener is attached before the SDK is started, so the ready notice cannot be missed.
    sdk.OnSdkInitializedEvent.AddListener(*this, [this] { OnSdkInitialized(); });
    sdk.SetSdkKey(key);
    sdk.InitializeSdk();
    sdkStarted_ = true;
}

void SX_Ads::OnDestroy() {
    // An older instance that is destroyed late must not wipe out the registration of a newer one.
    if (Current.Get() == this) Current = nullptr;
}

void SX_Ads::OnSdkInitialized() {
    // A second pass would attach every listener again, and each event would then be handled twice,
    // paid impressions included.
    if (sdkReady_) {
        Debug::Log("Ignored a second SDK initialisation notice");
        return;
    }
    sdkReady_ = true;
    InitAOA();
    SetUpInterstitial();
    SetUpRewarded();
    SetUpBanner();
    SetUpMRec();
}

// Gatekeeper for the SDK's callbacks. `waiting` is the state flag that the event is meant to end,
// so a repeated, late or stray event finds it false and is logged and ignored. Callers must clear
// the flag themselves after a true answer, or a repeat would pass.
bool SX_Ads::Expected(const char* callback, const std::string& ours, const std::string& adUnitId,
                      bool waiting) {
    // The empty test matters: a format that is off has an empty id, and an event with an empty id
    // would otherwise match it.
    if (ours.empty() || adUnitId != ours) {
        Debug::LogWarning(std::string("Ignored ") + callback + " for an unknown ad unit " +
                          platform::sdk::MaskId(adUnitId));
        return false;
    }
    if (!waiting) {
        Debug::LogWarning(std::string("Ignored ") + callback + ": nothing was waiting for it");
        return false;
    }
    return true;
}

// --- interstitial --------------------------------------------------------------------------------

void SX_Ads::SetUpInterstitial() {
    if (interAdUnitId.empty()) return;
    auto& e = Sdk().Interstitial;
    e.OnAdLoadedEvent.AddListener(*this, [this](auto& u, auto& i) { OnInterstitialLoadedEvent(u, i); });
    e.OnAdLoadFailedEvent.AddListener(*this,
                                      [this](auto& u, auto& i) { OnInterstitialLoadFailedEvent(u, i); });
    e.OnAdDisplayedEvent.AddListener(*this, [this](auto& u, auto& i) { OnInterstitialDisplayedEvent(u, i); });
    e.OnAdClickedEvent.AddListener(*this, [this](auto& u, auto& i) { OnInterstitialClickedEvent(u, i); });
    e.OnAdHiddenEvent.AddListener(*this, [this](auto& u, auto& i) { OnInterstitialHiddenEvent(u, i); });
    e.OnAdDisplayFailedEvent.AddListener(
        *this, [this](auto& u, auto& err, auto& i) { OnInterstitialAdFailedToDisplayEvent(u, err, i); });
    e.OnAdRevenuePaidEvent.AddListener(*this, [this](auto& u, auto& i) { OnAdRevenuePaidEvent(u, i); });
    LoadInterstitial();
}

// Used for the first load, for retries and for the reload after a show. The loading flag is raised
// before the SDK is called, so that even an immediate answer is accepted.
void SX_Ads::LoadInterstitial() {
    if (interAdUnitId.empty() || !sdkStarted_) return;
    inter_.loading = true;
    Sdk().LoadInterstitial(interAdUnitId);
}

void SX_Ads::OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("OnInterstitialLoadedEvent", interAdUnitId, adUnitId, inter_.loading)) return;
    inter_.loading = false;
    // A success restarts the backoff, so the next failure waits the shortest time again.
    retryAttemptInter = 0;
    Debug::Log("INTER ADS IS ALREADY");
}

// The counter goes up before the delay is worked out, so the first failure in a row waits 2
// seconds, not 1. Retries go on without a limit on their number; only the delay is capped.
void SX_Ads::OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo) {
    if (!Expected("OnInterstitialLoadFailedEvent", interAdUnitId, adUnitId, inter_.loading)) return;
    inter_.loading = false;
    ++retryAttemptInter;
    Debug::Log("LogEventAdsInterFail : " + Description(errorInfo));
    StartCoroutine(RetryLoad(false, RetryDelaySeconds(retryAttemptInter)));
}

void SX_Ads::ShowInterstitial() {
    // An SDK that never started or a missing unit id counts as not ready, so the backup
    // interstitial still gets the request.
    if (sdkStarted_ && !interAdUnitId.empty() && Sdk().IsInterstitialReady(interAdUnitId)) {
        // Set before the show call, since the displayed and display-failed events are accepted
        // only while it is true.
        inter_.showing = true;
        Sdk().ShowInterstitial(interAdUnitId);
        if (SX_Interface* facade = SX_Interface::current.Get()) facade->LogInter();
        Debug::Log("---------SHOW INTER ADS ------------");
        return;
    }
    // No mediation load is started here: the chain of load, retry and reload after a show already
    // keeps one coming.
    if (AppOpenAdManager* backup = AppOpenAdManager::Instance.Get()) backup->ShowBackupInterstitialAd();
    Debug::Log("Interstitial not ready: asked the backup interstitial");
}

// Moves the ad from showing to displayed, which is what the hidden event waits for, and freezes
// game time until then.
void SX_Ads::OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("OnInterstitialDisplayedEvent", interAdUnitId, adUnitId, inter_.showing)) return;
    inter_.showing = false;
    inter_.displayed = true;
    isShowingNormalAd = true;
    platform::Time::SetTimeScale(0);
}

// Time resumes at once, but the flag is cleared only after a delay, so an app-open ad does not
// follow directly on the interstitial. The next one is loaded straight away.
void SX_Ads::OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("OnInterstitialHiddenEvent", interAdUnitId, adUnitId, inter_.displayed)) return;
    inter_.displayed = false;
    platform::Time::SetTimeScale(1);
    StartCoroutine(ClearNormalAdLater());
    LoadInterstitial();
}

// The hidden event is not accepted for an ad that was not displayed, so this path has to restore
// the time scale and start the next load itself.
void SX_Ads::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                                  const AdInfo&) {
    if (!Expected("OnInterstitialAdFailedToDisplayEvent", interAdUnitId, adUnitId, inter_.showing)) return;
    inter_.showing = false;
    Debug::Log("LogEventAdsInterFail : " + Description(errorInfo));
    platform::Time::SetTimeScale(1);
    LoadInterstitial();
}

// --- rewarded ------------------------------------------------------------------------------------

void SX_Ads::SetUpRewarded() {
    if (RewardAdUnitId.empty()) return;
    auto& e = Sdk().Rewarded;
    e.OnAdLoadedEvent.AddListener(*this, [this](auto& u, auto& i) { OnRewardedAdLoadedEvent(u, i); });
    e.OnAdLoadFailedEvent.AddListener(*this, [this](auto& u, auto& i) { OnRewardedAdLoadFailedEvent(u, i); });
    e.OnAdDisplayedEvent.AddListener(*this, [this](auto& u, auto& i) { OnRewardedAdDisplayedEvent(u, i); });
    e.OnAdClickedEvent.AddListener(*this, [this](auto& u, auto& i) { OnRewardedAdClickedEvent(u, i); });
    e.OnAdRevenuePaidEvent.AddListener(*this, [this](auto& u, auto& i) { OnAdRevenuePaidEvent(u, i); });
    e.OnAdHiddenEvent.AddListener(*this, [this](auto& u, auto& i) { OnRewardedAdHiddenEvent(u, i); });
    e.OnAdDisplayFailedEvent.AddListener(
        *this, [this](auto& u, auto& err, auto& i) { OnRewardedAdFailedToDisplayEvent(u, err, i); });
    e.OnAdReceivedRewardEvent.AddListener(
        *this, [this](auto& u, auto& r, auto& i) { OnRewardedAdReceivedRewardEvent(u, r, i); });
    LoadRewardedAd();
}

void SX_Ads::LoadRewardedAd() {
    if (RewardAdUnitId.empty() || !sdkStarted_) return;
    reward_.loading = true;
    Sdk().LoadRewardedAd(RewardAdUnitId);
}

void SX_Ads::OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("OnRewardedAdLoadedEvent", RewardAdUnitId, adUnitId, reward_.loading)) return;
    reward_.loading = false;
    retryAttemptReward = 0;
}

// Works like the interstitial's failure path, but with its own counter, so trouble with one format
// does not lengthen the other's wait.
void SX_Ads::OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo&) {
    if (!Expected("OnRewardedAdLoadFailedEvent", RewardAdUnitId, adUnitId, reward_.loading)) return;
    reward_.loading = false;
    ++retryAttemptReward;
    StartCoroutine(RetryLoad(true, RetryDelaySeconds(retryAttemptReward)));
}

void SX_Ads::ShowRewardedAd(std::function<void(bool)> callback) {
    if (!sdkStarted_ || RewardAdUnitId.empty() || !Sdk().IsRewardedAdReady(RewardAdUnitId)) {
        Debug::Log("Show Reward Ads : False");
        return;
    }
    // As with interstitials, the flag has to be up before the SDK can answer the show.
    reward_.showing = true;
    Sdk().ShowRewardedAd(RewardAdUnitId);
    if (SX_Interface* facade = SX_Interface::current.Get()) facade->LogReward();
    // Each show starts out unrewarded. Without this, a reward from the previous ad would still
    // count for a player who closes this one early.
    isWatchedVideo = false;
    if (callback) RewardedCompleteCallback = std::move(callback);
}

void SX_Ads::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("OnRewardedAdDisplayedEvent", RewardAdUnitId, adUnitId, reward_.showing)) return;
    reward_.showing = false;
    reward_.displayed = true;
    isShowingNormalAd = true;
}

// Only notes that the reward was earned; the caller hears of it when the ad is hidden. The event
// is therefore accepted only between display and hiding, and one that came after hiding would be
// ignored.
void SX_Ads::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                             const platform::sdk::AdReward& reward, const AdInfo&) {
    if (!Expected("OnRewardedAdReceivedRewardEvent", RewardAdUnitId, adUnitId, reward_.displayed)) return;
    isWatchedVideo = true;
    Debug::Log("Rewarded ad granted " + std::to_string(reward.amount) + " " + reward.label);
}

void SX_Ads::OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("OnRewardedAdHiddenEvent", RewardAdUnitId, adUnitId, reward_.displayed)) return;
    // Cleared before the callback runs, so a repeated hidden event cannot deliver the result
    // twice.
    reward_.displayed = false;
    // A copy: the callback may start another rewarded show, which may replace the stored one.
    if (auto callback = RewardedCompleteCallback) callback(isWatchedVideo);
    LoadRewardedAd();
    // isShowingNormalAd outlasts the ad here too and keeps app-open ads back until the delay has
    // run.
    StartCoroutine(ClearNormalAdLater());
}

// The ad never opened, so isShowingNormalAd was not raised for it and there is no flag to clear;
// the next ad is simply loaded.
void SX_Ads::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                              const AdInfo&) {
    if (!Expected("OnRewardedAdFailedToDisplayEvent", RewardAdUnitId, adUnitId, reward_.showing)) return;
    reward_.showing = false;
    Debug::Log(std::string("Rewarded ad failed to display: ") + platform::sdk::ToString(errorInfo.code) +
               " " + Description(errorInfo));
    LoadRewardedAd();
}

// Waits out the backoff and then goes through the ordinary load method, which raises the loading
// flag again. During the wait the flag is down, so a stray load answer is ignored.
platform::Coroutine SX_Ads::RetryLoad(bool rewarded, float seconds) {
    co_await platform::WaitForSeconds{seconds};
    if (rewarded)
        LoadRewardedAd();
    else
        LoadInterstitial();
}

// --- banner and MREC -----------------------------------------------------------------------------

void SX_Ads::SetUpBanner() {
    if (bannerAdUnitId.empty()) return;
    Sdk().Banner.OnAdRevenuePaidEvent.AddListener(*this,
                                                  [this](auto& u, auto& i) { OnAdRevenuePaidEvent(u, i); });
    Sdk().CreateBanner(bannerAdUnitId, platform::sdk::AdViewPosition::BottomCenter);
    Sdk().SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "false");
    ShowBanner();
}

void SX_Ads::ShowBanner() {
    // isShowAds() being true means ads are switched off. The other tests make an early call
    // harmless: SetUpBanner calls this again once the SDK is ready.
    if (VariableSystem::isShowAds() || !sdkReady_ || bannerAdUnitId.empty()) return;
    Sdk().ShowBanner(bannerAdUnitId);
}

// Does not ask isShowAds(), so a banner that is already up can still be removed after ads have
// been switched off.
void SX_Ads::HideBanner() {
    if (!sdkReady_ || bannerAdUnitId.empty()) return;
    Sdk().HideBanner(bannerAdUnitId);
}

void SX_Ads::SetUpMRec() {
    if (mrecAdUnitId.empty()) return;
    auto& e = Sdk().MRec;
    // Creates the view only. Its content is requested by LoadMRec, which setup does not call.
    Sdk().CreateMRec(mrecAdUnitId, platform::sdk::AdViewPosition::TopCenter);
    e.OnAdLoadedEvent.AddListener(*this, [this](auto& u, auto& i) { OnMRecAdLoadedEvent(u, i); });
    e.OnAdLoadFailedEvent.AddListener(*this, [this](auto& u, auto& i) { OnMRecAdLoadFailedEvent(u, i); });
    e.OnAdClickedEvent.AddListener(*this, [this](auto& u, auto& i) { OnMRecAdClickedEvent(u, i); });
    e.OnAdRevenuePaidEvent.AddListener(*this, [this](auto& u, auto& i) { OnAdRevenuePaidEvent(u, i); });
    e.OnAdExpandedEvent.AddListener(*this, [this](auto& u, auto& i) { OnMRecAdExpandedEvent(u, i); });
    e.OnAdCollapsedEvent.AddListener(*this, [this](auto& u, auto& i) { OnMRecAdCollapsedEvent(u, i); });
}

void SX_Ads::LoadMRec() {
    if (VariableSystem::isShowAds()) return;
    // The old content no longer counts as loaded; the loaded event raises the flag again. It drops
    // even when the SDK is not ready and no request goes out.
    mrecIsLoaded = false;
    Debug::Log("Load MREC");
    if (sdkReady_ && !mrecAdUnitId.empty()) Sdk().LoadMRec(mrecAdUnitId);
}

void SX_Ads::ShowMRec() {
    if (VariableSystem::isShowAds()) return;
    Debug::Log("Show MREC");
    // Refresh is stopped before the view appears, so the ad on screen is not swapped while it is
    // shown.
    StopMRecAutoRefresh();
    if (sdkReady_ && !mrecAdUnitId.empty()) Sdk().ShowMRec(mrecAdUnitId);
}

void SX_Ads::StopMRecAutoRefresh() {
    Debug::Log("Stop Refresh MREC");
    if (sdkReady_ && !mrecAdUnitId.empty()) Sdk().StopMRecAutoRefresh(mrecAdUnitId);
}

// Hides the view rather than destroying it, then asks for new content, so the same view can be
// shown again with a fresh ad. When ads are switched off it returns before doing either.
void SX_Ads::DestroyMREC() {
    if (VariableSystem::isShowAds()) return;
    mrecIsLoaded = false;
    Debug::Log("Hide MREC");
    StopMRecAutoRefresh();
    if (sdkReady_ && !mrecAdUnitId.empty()) Sdk().HideMRec(mrecAdUnitId);
    LoadMRec();
}

void SX_Ads::OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    // No loading flag is kept for the MREC, hence the constant true: only the unit id is checked.
    if (!Expected("OnMRecAdLoadedEvent", mrecAdUnitId, adUnitId, true)) return;
    mrecIsLoaded = true;
    Debug::Log("MREC LOADED");
}

void SX_Ads::OnMRecAdLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo) {
    if (!Expected("OnMRecAdLoadFailedEvent", mrecAdUnitId, adUnitId, true)) return;
    mrecIsLoaded = false;
    // The unit id goes into the log masked, like every id.
    Debug::Log("LogEventAdsFail : " + platform::sdk::MaskId(adUnitId) + "---" + Description(errorInfo));
}

void SX_Ads::OnMRecAdExpandedEvent(const std::string&, const AdInfo&) {
    Debug::Log("=============> MRECs EXPANDED EVEN");
}

void SX_Ads::OnMRecAdCollapsedEvent(const std::string&, const AdInfo&) {
    Debug::Log("=============> MRECs Collapsed EVEN");
}

// --- app-open ------------------------------------------------------------------------------------

void SX_Ads::InitAOA() {
    if (AppOpenAdUnitId.empty()) return;
    appOpen_.loading = true;
    Sdk().LoadAppOpenAd(AppOpenAdUnitId);
    auto& e = Sdk().AppOpen;
    e.OnAdHiddenEvent.AddListener(*this, [this](auto& u, auto& i) { OnAppOpenDismissedEvent(u, i); });
    e.OnAdDisplayedEvent.AddListener(*this,
                                     [this](auto& u, auto& i) { HandleAdDidPresentFullScreenContent(u, i); });
    e.OnAdRevenuePaidEvent.AddListener(*this, [this](auto& u, auto& i) { OnAdRevenuePaidEvent(u, i); });
    e.OnAdDisplayFailedEvent.AddListener(
        *this, [this](auto& u, auto& err, auto& i) { OnAppOpenAdDisplayFailedEvent(u, err, i); });
    // App-open loads are not retried; their answers only end the load in flight.
    e.OnAdLoadedEvent.AddListener(*this, [this](auto&, auto&) { appOpen_.loading = false; });
    e.OnAdLoadFailedEvent.AddListener(*this, [this](auto&, auto&) { appOpen_.loading = false; });
}

// The loading scene's own cover is preferred when there is one, otherwise the shared one is used.
// Either may be missing, so callers must test for null. The backup ads use the same lookup, which
// means both SDKs raise and lower the same cover.
platform::GameObject* SX_Ads::AppOpenOverlay() {
    if (LoadMainScene* loader = LoadMainScene::instance.Get())
        if (loader->LoadingAOA) return loader->LoadingAOA.Get();
    return sharedLoadingOverlay.Get();
}

void SX_Ads::SetOverlay(bool shown) {
    if (platform::GameObject* overlay = AppOpenOverlay()) overlay->SetActive(shown);
}

// Tries the mediation ad first and the backup ad second, and gives up at once while another
// full-screen ad is up or was closed a moment ago.
void SX_Ads::ShowAdIfReady() {
    AppOpenAdManager* backup = AppOpenAdManager::Instance.Get();
    // isShowingAd stays true for some seconds after a backup ad closes, so that pause blocks
    // mediation ads as well.
    const bool backupShowing = backup && backup->isShowingAd;
    if (isShowingAOA || isShowingNormalAd || backupShowing) {
        Debug::Log("isShowingAOA: " + Flag(isShowingAOA) + " isShowingNormalAd: " + Flag(isShowingNormalAd) +
                   " isShowingAd: " + Flag(backupShowing));
        return;
    }
    if (sdkStarted_ && !AppOpenAdUnitId.empty() && Sdk().IsAppOpenAdReady(AppOpenAdUnitId)) {
        // Cover and flag both come before the show call: the cover hides the game until the ad
        // appears, and the displayed event is accepted only with the flag set. Dismissal and
        // display failure both take the cover away.
        SetOverlay(true);
        appOpen_.showing = true;
        Sdk().ShowAppOpenAd(AppOpenAdUnitId);
        return;
    }
    Debug::Log("Mediation app-open ad not ready: asked the backup app-open ad");
    if (backup) backup->ShowAdIfAvailable();
    // A failed app-open load is not repeated on a timer, so this is where it gets another try. For
    // example, the first load fails and clears loading; the next call here finds no ad ready, asks
    // the backup and starts a new load. While a load is still out, no second one is started.
    if (sdkStarted_ && !AppOpenAdUnitId.empty() && !appOpen_.loading) {
        appOpen_.loading = true;
        Sdk().LoadAppOpenAd(AppOpenAdUnitId);
    }
}

// From here on isShowingAOA blocks further app-open ads, and game time stands still until the ad
// is dismissed.
void SX_Ads::HandleAdDidPresentFullScreenContent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("HandleAdDidPresentFullScreenContent", AppOpenAdUnitId, adUnitId, appOpen_.showing)) return;
    appOpen_.showing = false;
    appOpen_.displayed = true;
    isShowingAOA = true;
    platform::Time::SetTimeScale(0);
}

// Undoes what showing set up: the cover and the frozen time go at once, isShowingAOA only after
// kAppOpenClearSeconds. The next ad is requested right away, so it can be ready before the flag
// allows it to be shown.
void SX_Ads::OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo&) {
    if (!Expected("OnAppOpenDismissedEvent", AppOpenAdUnitId, adUnitId, appOpen_.displayed)) return;
    appOpen_.displayed = false;
    SetOverlay(false);
    platform::Time::SetTimeScale(1);
    StartCoroutine(ClearAppOpenLater());
    // Marks the load as in flight, so ShowAdIfReady does not ask for a second one while this is
    // unanswered.
    appOpen_.loading = true;
    Sdk().LoadAppOpenAd(AppOpenAdUnitId);
}

void SX_Ads::OnAppOpenAdDisplayFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                           const AdInfo&) {
    if (!Expected("OnAppOpenAdDisplayFailedEvent", AppOpenAdUnitId, adUnitId, appOpen_.showing)) return;
    appOpen_.showing = false;
    Debug::Log("Display Failed AOA : reason : " + errorInfo.message);
    // The cover shown just before goes too: nothing else would take it away.
    SetOverlay(false);
    platform::Time::SetTimeScale(1);
    // A failed show has used up its ad as well, so the replacement is requested here as after a
    // dismissal.
    appOpen_.loading = true;
    Sdk().LoadAppOpenAd(AppOpenAdUnitId);
    StartCoroutine(ClearAppOpenLater());
}

// --- flags and revenue ---------------------------------------------------------------------------

platform::Coroutine SX_Ads::ClearNormalAdLater() {
    // Every interstitial or rewarded ad that closes starts its own wait, and each wait lowers the
    // flag when it ends, whichever ad raised it last.
    co_await platform::WaitForSeconds{kNormalAdClearSeconds};
    isShowingNormalAd = false;
}

platform::Coroutine SX_Ads::ClearAppOpenLater() {
    co_await platform::WaitForSeconds{kAppOpenClearSeconds};
    isShowingAOA = false;
}

// Shared by all five formats, and not checked with Expected: the event has no state to wait for,
// and the unit id is used only for the log line.
void SX_Ads::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    // Analytics is skipped when its service is not ready, and those events are not kept for later.
    // The attribution report below sits outside this test and is made either way.
    if (Analytics_Service::IsReady()) {
        const std::vector<platform::sdk::AnalyticsParameter> parameters{
            {"ad_platform", std::string("AppLovin")},
            {"ad_source", adInfo.networkName},
            {"ad_unit_name", adInfo.adUnitIdentifier},
            {"ad_format", adInfo.adFormat},
            {"value", adInfo.revenue},
            {"currency", std::string("USD")},
        };
        // The same parameters go out under two event names, so adding the two totals together
        // would count each impression twice.
        Analytics_Service::LogEvent("ad_impression", parameters);
        Analytics_Service::LogEvent("ad_impression_mediation", parameters);
        Debug::Log("Ad impression " + adInfo.networkName + " " + platform::sdk::MaskId(adUnitId) + " " +
                   adInfo.adFormat + " " + std::to_string(adInfo.revenue));
    }
    // The mediation SDK passes no currency here, so "USD" is fixed; the backup SDK reports its own
    // code.
    AttributionTracking::LogAdRevenue(adInfo.networkName, "MAX", adInfo.revenue, "USD", adInfo.adFormat);
}
