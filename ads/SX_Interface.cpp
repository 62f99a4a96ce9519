/*
 * Forwards the game's ad requests to SX_Ads and handles ratings, store links, graphics quality and
 * milestone counts itself. Awake must run first: it claims the shared instance, adds missing ad
 * services, fetches the review manager and subscribes to remote-config notices. Ad requests look
 * up SX_Ads::Current at the moment of use and are dropped when it is null. The app-open path
 * differs: it passes a gate, then waits in a coroutine before reaching SX_Ads. Ratings work in two
 * steps, since InitReviewAndroid must have stored a review info before a launch can use it.
 */
#include "ads/SX_Interface.h"

#include <algorithm>

#include "ads/AppOpenAdManager.h"
#include "ads/SX_Ads.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/Sdks.h"
#include "platform/settings/Settings.h"
#include "telemetry/Analytics_Service.h"
#include "telemetry/AttributionTracking.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfigManager.h"

using platform::Debug;

namespace {

const char* QualityName(int level) {
    return level >= 1 ? "High" : "Low";
}

bool OneOf(int n, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), n) != values.end();
}

}  // namespace

void SX_Interface::Awake() {
    // A duplicate leaves here before it subscribes, so its remoteSubscription_ stays 0 and its
    // OnDestroy has nothing to unsubscribe.
    if (!SharedInstance::RegisterFirst(current, this)) return;
    // The facade never stands without its ad services.
    if (!SX_Ads::Current) gameObject().AddComponent<SX_Ads>();
    if (!AppOpenAdManager::Instance) gameObject().AddComponent<AppOpenAdManager>();
    _reviewManager = &platform::sdk::Sdks::Review();
    platform::Ref<SX_Interface> self(this);
    // The notice can come after this component is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    remoteSubscription_ = ZRNetWork::NetManager::OnCallback.Subscribe([self] {
        if (self) self->GetRemoteConfig();
    });
    // Logged before OptimizeQuality runs, so the quality shown is the level the device had until
    // now, not the one about to be chosen.
    Debug::Log("RAM: " + std::to_string(platform::Device::SystemMemorySize()) + " quality " +
               QualityName(platform::Device::QualityLevel()));
    OptimizeQuality();
}

void SX_Interface::Start() {
    // Copies whatever config is held at this point; the subscription made in Awake copies it again
    // on each later notice.
    GetRemoteConfig();
}

void SX_Interface::OnDestroy() {
    if (remoteSubscription_) ZRNetWork::NetManager::OnCallback.Unsubscribe(remoteSubscription_);
    remoteSubscription_ = 0;
}

void SX_Interface::OnApplicationPause(bool paused) {
    // While isJustLaunch is still true, a return to the foreground requests nothing.
    if (!paused && !isJustLaunch) ShowAppOpenAd();
}

// --- ads -----------------------------------------------------------------------------------------

void SX_Interface::ShowInterAds(const std::string& /*where*/, int /*level*/) {
    // Recorded before the service is looked up, so the count is of requests made, not of ads
    // shown.
    calls.emplace_back("ShowInterAds");
    if (SX_Ads* ads = SX_Ads::Current.Get()) ads->ShowInterstitial();
}

void SX_Interface::ShowRewardAds(const std::string& /*where*/, int /*level*/,
                                 std::function<void(bool)> callback) {
    calls.emplace_back("ShowRewardAds");
    // Without an SX_Ads the callback is dropped uncalled, so a caller must not wait on it to
    // continue.
    if (SX_Ads* ads = SX_Ads::Current.Get()) ads->ShowRewardedAd(std::move(callback));
}

void SX_Interface::ShowBanner(const std::string& /*where*/, int /*level*/) {
    calls.emplace_back("ShowBanner");
    if (SX_Ads* ads = SX_Ads::Current.Get()) ads->ShowBanner();
}

void SX_Interface::DestroyBanner() {
    calls.emplace_back("DestroyBanner");
    // Despite the name, the banner is only hidden; a later ShowBanner goes to the same SX_Ads.
    if (SX_Ads* ads = SX_Ads::Current.Get()) ads->HideBanner();
}

void SX_Interface::ShowAppOpenAd() {
    Debug::Log("Show AOA");
    if (VariableSystem::isShowAds() || isRateProgress) return;
    // Unlike the other requests, this one is recorded after the gate, so refused calls do not show
    // up in CountCalls.
    calls.emplace_back("ShowAppOpenAd");
    StartCoroutine(AppOpenLater());
}

platform::Coroutine SX_Interface::AppOpenLater() {
    co_await platform::WaitForSeconds{kAppOpenDelaySeconds};
    // Looked up after the wait, not before, because the service may have gone away during the
    // delay.
    if (SX_Ads* ads = SX_Ads::Current.Get()) ads->ShowAdIfReady();
}

// --- quality and remote numbers ------------------------------------------------------------------

void SX_Interface::OptimizeQuality() {
    // The limit itself counts as strong: 3000 MB takes the stored quality level, 2999 MB is forced
    // to level 0 and 30 frames a second whatever is stored.
    if (platform::Device::SystemMemorySize() >= kWeakDeviceMemoryMb) {
        OnChangeQualitySetting(StoreKeys::QualityLevel());
        return;
    }
    isWeakDevice = true;
    platform::Device::SetQualityLevel(0);
    Debug::Log(std::string("Weak device: quality ") + QualityName(0));
    platform::Application::SetTargetFrameRate(30);
}

void SX_Interface::OnChangeQualitySetting(int value) {
    platform::Device::SetQualityLevel(value);
    // Only exactly 1 gives 60 frames; 0 and also 2 give 30, although QualityName calls every level
    // from 1 up "High".
    platform::Application::SetTargetFrameRate(value == 1 ? 60 : 30);
    Debug::Log("Good device: set quality by quality setting");
}

void SX_Interface::GetRemoteConfig() {
    // Overwrites all six header defaults at once and without range checks, so prompts reading
    // these fields can see them change after any notice.
    const ZRNetWork::DataRemote& remote = ZRNetWork::RemoteConfigManager::Config().data;
    indexStartShowRate = remote.Rate_levelStartShow;
    indexShowRate = remote.Rate_indexShow;
    levelStartShowPush = remote.Push_levelStartShow;
    indexShowPush = remote.Push_indexShow;
    version_Adr = remote.version_Adr;
    version_IOS = remote.version_IOS;
}

// --- rating and links ----------------------------------------------------------------------------

void SX_Interface::RateInApp() {
    // Blocks app-open ads from now on. Nothing in the review sequence lifts the block; that takes
    // ChangeRateProgress or DelayChangerateProgress, which clear it after 2 seconds.
    isRateProgress = true;
    ReviewSequence();
}

void SX_Interface::ShowReviewInApp() {
    ReviewSequence();
}

void SX_Interface::ReviewSequence() {
    // With no review info ready, the player is sent to the store page instead, so a rating request
    // still leads somewhere.
    if (!_playReviewInfo || !_reviewManager) {
        OpenUpdate();
        return;
    }
    Debug::Log("PlayerReviewInfo not null");
    platform::Ref<SX_Interface> self(this);
    _reviewManager->LaunchReviewFlow(_playReviewInfo, [self](platform::sdk::ReviewErrorCode error) {
        if (!self) return;
        // A review info serves one launch, even a failed one. Until InitReviewAndroid stores a new
        // one, further requests go to the store page.
        self->_playReviewInfo.reset();
        if (error != platform::sdk::ReviewErrorCode::NoError) Debug::Log("Error Rate");
    });
    Debug::Log("Run launcher Review Flow");
}

void SX_Interface::InitReviewAndroid() {
    if (!_reviewManager) return;
    platform::Ref<SX_Interface> self(this);
    _reviewManager->RequestReviewFlow(
        [self](std::shared_ptr<platform::sdk::ReviewInfo> info, platform::sdk::ReviewErrorCode error) {
            // On an error the previous _playReviewInfo is left as it was.
            if (!self || error != platform::sdk::ReviewErrorCode::NoError) return;
            self->_playReviewInfo = std::move(info);
            Debug::Log("Init Success");
        });
}

void SX_Interface::ChangeRateProgress() {
    StartCoroutine(ClearRateProgressLater());
}

void SX_Interface::DelayChangerateProgress() {
    StartCoroutine(ClearRateProgressLater());
}

platform::Coroutine SX_Interface::ClearRateProgressLater() {
    // Overlapping calls are not merged: each clears the flag after its own 2 seconds, so the
    // earliest one ends the block.
    co_await platform::WaitForSeconds{kRateProgressSeconds};
    isRateProgress = false;
}

bool SX_Interface::Open(const std::string& url) {
    return platform::sdk::Sdks::Urls().OpenURL(url);
}

std::string SX_Interface::StorePage(std::string_view path, const std::string& id) const {
    // Plain joining, with no escaping: path "/store/apps/dev" and id "42" give the address
    // followed by "/store/apps/dev?id=42". The stored address should therefore not end in a slash.
    return platform::sdk::SdkSettings::Get(kStoreAddress) + std::string(path) + "?id=" + id;
}

void SX_Interface::OpenUpdate() {
    Open(StorePage("/store/apps/details", platform::Device::ApplicationIdentifier()));
}

void SX_Interface::OpenMoreGame() {
    Open(StorePage("/store/apps/dev", platform::sdk::SdkSettings::Get(kDeveloperId)));
}

void SX_Interface::JoinGroup() {
    const double noted = platform::Time::timeSinceLevelLoad();
    Open("fb://group/" + platform::sdk::SdkSettings::Get(kGroupId));
    // The social app did not take over (or is not there): the group's web page instead.
    if (platform::Time::timeSinceLevelLoad() - noted <= 1.0)
        Open(platform::sdk::SdkSettings::Get(kGroupPage));
}

void SX_Interface::OnOpenGamePush() {
    if (!linkPush.empty()) Open(linkPush);
}

// --- show counters -------------------------------------------------------------------------------

void SX_Interface::LogInter() {
    const int n = StoreKeys::ShowInterCount() + 1;
    // Stored before the milestone test, so the count also moves on between milestones. From a
    // stored 2, this call makes 3 and sends inter_show_3; the next makes 4 and stops at the test.
    StoreKeys::ShowInterCount(n);
    Debug::Log("Show " + std::to_string(n));
    if (!OneOf(n, {3, 5, 10})) return;
    LogEvent("inter_show_" + std::to_string(n));
    AttributionTracking::LogInter(n);
    Debug::Log("inter show " + std::to_string(n) + " times");
}

void SX_Interface::LogReward() {
    const int n = StoreKeys::ShowRVCount() + 1;
    StoreKeys::ShowRVCount(n);
    Debug::Log("Show " + std::to_string(n));
    // Exact matches only, so each milestone is reported once as the count passes it, and nothing
    // is sent after 5 unless the stored count is reset.
    if (!OneOf(n, {1, 3, 5})) return;
    LogEvent("reward_show_" + std::to_string(n));
    AttributionTracking::LogRewardAds(n);
    Debug::Log("rv show " + std::to_string(n) + " times");
}

void SX_Interface::LogEvent(const std::string& eventName) {
    Analytics_Service::LogEvent(eventName);
}

// --- stand-in switch and counts ------------------------------------------------------------------

void SX_Interface::SetRewardStandIn(std::string_view mode) {
    platform::Settings::Shared().Set(kRewardStandIn, mode);
    // Must follow the write, so that the reload finds the new mode. The mode text is not checked
    // here.
    platform::sdk::Sdks::ReloadSettings();
}

int SX_Interface::CountCalls(std::string_view name) const {
    // Matches the whole name, case included; a misspelt name gives 0, not an error.
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}
