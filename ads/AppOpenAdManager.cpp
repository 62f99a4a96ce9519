/*
 * Runs the backup ads from consent to revenue. Start asks for consent and initialises the SDK
 * without waiting for the answer; a successful initialisation loads one app-open ad and one
 * interstitial, and each loaded ad gets its event handlers attached. Show requests come in from
 * the mediation side, and the handlers then freeze or resume the game, keep the "showing" flags
 * and report paid impressions. Those flags are shared with SX_Ads in both directions, so that
 * neither side opens an app-open ad over the other's ad.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdUnitIds.h"
#include "ads/SX_Ads.h"
#include "ads/SX_Interface.h"
#include "core/SharedInstance.h"
#include "platform/sdk/Sdks.h"
#include "telemetry/AttributionTracking.h"

using platform::Debug;
using platform::sdk::BackupAd;
using platform::sdk::BackupAdError;
using platform::sdk::Sdks;

namespace {

std::string Flag(bool on) {
    return on ? "True" : "False";
}

}  // namespace

void AppOpenAdManager::Awake() {
    // A second instance stops here with empty ids, and the matching check in Start keeps it from
    // initialising or loading anything.
    if (!SharedInstance::RegisterFirst(Instance, this)) return;
    ID_TIER_1 = AdUnitIds::UnitId(AdUnitIds::BackupAppOpenKey(1));
    ID_TIER_2 = AdUnitIds::UnitId(AdUnitIds::BackupAppOpenKey(2));
    ID_TIER_3 = AdUnitIds::UnitId(AdUnitIds::BackupAppOpenKey(3));
    ID_INTER_TIER_1 = AdUnitIds::UnitId(AdUnitIds::BackupInterKey(1));
    ID_INTER_TIER_2 = AdUnitIds::UnitId(AdUnitIds::BackupInterKey(2));
    ID_INTER_TIER_3 = AdUnitIds::UnitId(AdUnitIds::BackupInterKey(3));
    testDeviceIds = AdUnitIds::TestDevices();
}

void AppOpenAdManager::Start() {
    if (Instance.Get() != this) return;
    // The ad handlers switch game objects, change the time scale and start coroutines, which
    // belongs on the main thread.
    Sdks::Backup().SetRaiseEventsOnMainThread(true);
    // The consent answer may come after this component is gone, so the callback holds a Ref and
    // tests it first. The other asynchronous calls here do the same.
    platform::Ref<AppOpenAdManager> self(this);
    Sdks::Consent().RequestConsentInfoUpdate([self](std::optional<platform::sdk::ConsentError> error) {
        if (self) self->OnConsentInfoUpdated(std::move(error));
    });
    // Set before initialisation, because the first ad loads follow as soon as that succeeds.
    Sdks::Backup().SetRequestConfiguration(testDeviceIds);
    InitializeBackupAds();
}

// --- initialisation and consent ------------------------------------------------------------------

void AppOpenAdManager::InitializeBackupAds() {
    Initialize(true);
}

void AppOpenAdManager::ReInitializeBackupAds() {
    Initialize(false);
}

// _isInitialized has three states: empty when nothing was started or the last try failed, false
// while a try is under way, true once one succeeded. The guard tests has_value(), not the value,
// so it also holds back a second start while the first is still unanswered.
void AppOpenAdManager::Initialize(bool guarded) {
    if (guarded && _isInitialized.has_value()) return;
    _isInitialized = false;
    platform::Ref<AppOpenAdManager> self(this);
    Sdks::Backup().Initialize([self](std::optional<platform::sdk::BackupInitStatus> status) {
        if (self) self->OnInitialized(std::move(status));
    });
}

void AppOpenAdManager::OnInitialized(std::optional<platform::sdk::BackupInitStatus> status) {
    if (!status) {
        Debug::LogError("Backup ads: initialisation failed");
        // Back to empty, not false: a false left here would make the guarded call skip all later
        // tries.
        _isInitialized.reset();
        return;
    }
    _isInitialized = true;
    LoadAd();
    RequestAndLoadInterstitialAd();
}

// An error at either consent step ends the consent path here and leaves the initialisation begun
// in Start as it is.
void AppOpenAdManager::OnConsentInfoUpdated(std::optional<platform::sdk::ConsentError> consentError) {
    if (consentError) {
        Debug::Log("CONSENT ERROR 1");
        Debug::Log(consentError->message);
        return;
    }
    platform::Ref<AppOpenAdManager> self(this);
    Sdks::Consent().LoadAndShowConsentFormIfRequired(
        [self](std::optional<platform::sdk::ConsentError> formError) {
            if (!self) return;
            if (formError) {
                Debug::Log("Consent gathering failed: " + formError->message);
                return;
            }
            // Unguarded on purpose of the flow: Start has already initialised once, so the guarded
            // call would do nothing here. Success loads both ads afresh under the consent just
            // given.
            if (Sdks::Consent().CanRequestAds()) self->ReInitializeBackupAds();
        });
}

// --- loading -------------------------------------------------------------------------------------

const std::string& AppOpenAdManager::AppOpenUnit(int tier) const {
    return tier == 2 ? ID_TIER_2 : tier == 3 ? ID_TIER_3 : ID_TIER_1;
}

const std::string& AppOpenAdManager::InterUnit(int tier) const {
    return tier == 2 ? ID_INTER_TIER_2 : tier == 3 ? ID_INTER_TIER_3 : ID_INTER_TIER_1;
}

// Destroy() is called before the pointer is dropped, since other holders of the shared pointer
// could keep the object alive.
void AppOpenAdManager::DestroyOldAOAAd() {
    if (!_appOpenAd) return;
    Debug::Log("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

// Loads at the current tier and walks down on failure. Starting at tier 1, a failure makes
// tierIndex 2 and loads again, the next makes it 3, and a third makes it 4, which is past the end:
// it returns to 1 and the chain stops there instead of looping without a pause.
void AppOpenAdManager::LoadAd() {
    DestroyOldAOAAd();
    Debug::Log("Start request Open App Ads Tier " + std::to_string(tierIndex));
    Debug::Log("Load AOA Ads");
    const int load = ++appOpenLoad_;
    platform::Ref<AppOpenAdManager> self(this);
    Sdks::Backup().LoadAppOpenAd(AppOpenUnit(tierIndex), [self, load](std::shared_ptr<BackupAd> ad,
                                                                      std::optional<BackupAdError> error) {
        // A newer load makes this answer stale. If load 1 is still out when the consent path
        // initialises again, that starts load 2; answer 1 then finds 1 != 2 and is dropped, so it
        // can neither replace the newer ad nor move the tier.
        if (!self || load != self->appOpenLoad_) return;
        // Handled before the failure path, which reads error->message and needs an error to be
        // there.
        if (!ad && !error) {
            Debug::LogError(
                "Unexpected error: the app open ad load answered with neither an ad nor an error");
            return;
        }
        if (ad) {
            Debug::Log("App open ad loaded: " + ad->GetResponseInfo());
            self->_appOpenAd = ad;
            // Each load brings a new ad object, so the handlers have to be attached every time.
            self->RegisterEventHandlers(*ad);
            return;
        }
        Debug::Log("App open ad failed to load an ad with error : " + error->message);
        if (++self->tierIndex <= 3) {
            self->LoadAd();
        } else {
            self->tierIndex = 1;
        }
    });
}

void AppOpenAdManager::DestroyAd() {
    if (!_interstitialAd) return;
    Debug::Log("Destroying interstitial ad.");
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// The same waterfall as LoadAd, with its own tier and load counter, so the two formats do not
// disturb each other. Any ad still held is destroyed first, which is why this is called when there
// is none worth showing.
void AppOpenAdManager::RequestAndLoadInterstitialAd() {
    DestroyAd();
    Debug::Log("Loading interstitial ad.");
    const int load = ++interLoad_;
    platform::Ref<AppOpenAdManager> self(this);
    Sdks::Backup().LoadInterstitialAd(
        InterUnit(tier_inter_index),
        [self, load](std::shared_ptr<BackupAd> ad, std::optional<BackupAdError> error) {
            if (!self || load != self->interLoad_) return;
            if (!ad && !error) {
                Debug::LogError(
                    "Unexpected error: the interstitial load answered with neither an ad nor an error");
                return;
            }
            if (ad) {
                Debug::Log("Interstitial ad loaded: " + ad->GetResponseInfo());
                self->_interstitialAd = ad;
                self->RegisterEventHandlersInter(*ad);
                return;
            }
            Debug::Log("Failed to load inter ads tier : " + std::to_string(self->tier_inter_index));
            ++self->tier_inter_index;
            Debug::Log("tier_inter = " + std::to_string(self->tier_inter_index));
            if (self->tier_inter_index < 4) {
                self->RequestAndLoadInterstitialAd();
            } else {
                self->tier_inter_index = 1;
            }
        });
}

void AppOpenAdManager::RegisterEventHandlers(BackupAd& ad) {
    ad.OnAdFullScreenContentClosed.AddListener(*this, [this] { HandleAdDidDismissFullScreenContent(); });
    ad.OnAdFullScreenContentFailed.AddListener(
        *this, [this](const BackupAdError& e) { HandleAdFailedToPresentFullScreenContent(e); });
    ad.OnAdFullScreenContentOpened.AddListener(*this, [this] { HandleAdDidPresentFullScreenContent(); });
    ad.OnAdPaid.AddListener(*this, [this](int64_t v, const std::string& c) { HandleAdPaidEventAOA(v, c); });
}

void AppOpenAdManager::RegisterEventHandlersInter(BackupAd& ad) {
    ad.OnAdFullScreenContentClosed.AddListener(*this, [this] { HandleOnAdClosed(); });
    ad.OnAdFullScreenContentFailed.AddListener(
        *this, [this](const BackupAdError& e) { HandleAdFullScreenContentFailed(e); });
    ad.OnAdFullScreenContentOpened.AddListener(*this, [this] { HandleOnAdOpening(); });
    ad.OnAdPaid.AddListener(*this, [this](int64_t v, const std::string& c) { HandleAdPaidEventInter(v, c); });
}

// --- app-open ------------------------------------------------------------------------------------

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!_appOpenAd) {
        Debug::Log("_appOpenAd null");
        return;
    }
    // Without a mediation component both of its flags count as false and do not block the backup
    // ad.
    const SX_Ads* mediation = SX_Ads::Current.Get();
    const bool normal = mediation && mediation->isShowingNormalAd;
    const bool aoa = mediation && mediation->isShowingAOA;
    const bool canShow = _appOpenAd->CanShowAd();
    if (canShow && !isShowingAd && !normal && !aoa) {
        Debug::Log("Display AOA");
        // The cover goes up before the ad is shown; the dismissal handler takes it down.
        if (platform::GameObject* overlay = SX_Ads::AppOpenOverlay()) overlay->SetActive(true);
        _appOpenAd->Show();
        return;
    }
    Debug::Log("AOA is not available - reason IsAdAvai" + Flag(canShow) + " isShowingAd " +
               Flag(isShowingAd) + " isShowingNormalAd " + Flag(normal) + " isShowingAOA " + Flag(aoa));
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
    isShowingAd = true;
}

// The used ad is dropped and the next one requested at once, but isShowingAd stays true for
// another kAppOpenClearSeconds (8). Until then ShowAdIfAvailable and SX_Ads::ShowAdIfReady both
// refuse, even if the new ad is already loaded.
void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    if (platform::GameObject* overlay = SX_Ads::AppOpenOverlay()) overlay->SetActive(false);
    Debug::Log("Closed app open ad");
    _appOpenAd.reset();
    StartCoroutine(ClearShowingAdLater());
    LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const BackupAdError& error) {
    Debug::Log("Failed to present the ad (reason: " + error.message + ")");
    _appOpenAd.reset();
    LoadAd();
}

platform::Coroutine AppOpenAdManager::ClearShowingAdLater() {
    co_await platform::WaitForSeconds{kAppOpenClearSeconds};
    isShowingAd = false;
}

// --- interstitial --------------------------------------------------------------------------------

void AppOpenAdManager::ShowBackupInterstitialAd() {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        // Raised before Show() and not just in the opening event, so app-open ads are held back
        // during the gap between the two. The failure handler lowers it if the ad never opens.
        if (SX_Ads* mediation = SX_Ads::Current.Get()) mediation->isShowingNormalAd = true;
        _interstitialAd->Show();
        if (SX_Interface* facade = SX_Interface::current.Get()) facade->LogInter();
        return;
    }
    // This request shows nothing; the ad it loads serves a later one.
    RequestAndLoadInterstitialAd();
    Debug::Log("Backup interstitial not ready: loading one");
}

void AppOpenAdManager::HandleOnAdOpening() {
    if (SX_Ads* mediation = SX_Ads::Current.Get()) mediation->isShowingNormalAd = true;
    platform::Time::SetTimeScale(0);
}

// The game resumes at once, while isShowingNormalAd holds app-open ads back for kInterClearSeconds
// (2) more. No new interstitial is loaded here: that is left to the next ShowBackupInterstitialAd
// that finds nothing it can show.
void AppOpenAdManager::HandleOnAdClosed() {
    StartCoroutine(ClearNormalAdLater());
    platform::Time::SetTimeScale(1);
}

// No ad covered the game, so the flag drops at once instead of after the delay used on closing.
void AppOpenAdManager::HandleAdFullScreenContentFailed(const BackupAdError& error) {
    Debug::Log("Backup interstitial failed to show: " + error.message);
    if (SX_Ads* mediation = SX_Ads::Current.Get()) mediation->isShowingNormalAd = false;
    platform::Time::SetTimeScale(1);
}

platform::Coroutine AppOpenAdManager::ClearNormalAdLater() {
    co_await platform::WaitForSeconds{kInterClearSeconds};
    if (SX_Ads* mediation = SX_Ads::Current.Get()) mediation->isShowingNormalAd = false;
}

// --- revenue -------------------------------------------------------------------------------------

void AppOpenAdManager::ReportPaid(int64_t valueMicros, const std::string& currencyCode, const char* format) {
    Debug::Log("Received paid event. (currency: " + currencyCode + ", value: " + std::to_string(valueMicros));
    // The SDK counts in millionths of the currency unit: 1,250,000 becomes 1.25. The log line
    // above shows the raw count.
    const double revenue = static_cast<double>(valueMicros) / 1'000'000.0;
    AttributionTracking::LogAdRevenue("admob", "ADMOB", revenue, currencyCode, format);
}

void AppOpenAdManager::HandleAdPaidEventAOA(int64_t valueMicros, const std::string& currencyCode) {
    ReportPaid(valueMicros, currencyCode, "APPOPEN");
}

void AppOpenAdManager::HandleAdPaidEventInter(int64_t valueMicros, const std::string& currencyCode) {
    ReportPaid(valueMicros, currencyCode, "INTER");
}
