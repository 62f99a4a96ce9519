#pragma once
// The single entry through which the game asks for ads and the other outside services: the
// interstitial, rewarded, banner and app-open requests (handed to SX_Ads), the in-app review and
// the store pages, the graphics quality chosen from the device's memory, and the remote numbers
// the rating and cross-promotion prompts read. Screens pass a placement and the level; the ad
// service ignores both.
//
// The ad services live beside the facade: when it wakes without an SX_Ads or AppOpenAdManager in
// the scene, it adds them to its own object, so a facade always has its mediation service.
//
// Every request is also counted in `calls` by operation name, which the run report and tests read.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdk/ReviewService.h"

class SX_Interface : public platform::Component {
  public:
    static inline platform::Ref<SX_Interface> current;

    // Devices with less memory than this (MB) run at low quality and 30 frames a second.
    static constexpr int kWeakDeviceMemoryMb = 3000;
    static constexpr float kAppOpenDelaySeconds = 0.1f;
    static constexpr float kRateProgressSeconds = 2;

    // Test and tool switch: the simulated networks then answer like a quick local stand-in. Only
    // rewarded ads fill, at once, and close by themselves after kRewardSeconds of real time:
    //   "grant"  earned;  "refuse"  closed before it was earned;  "none"  no rewarded ad at all.
    static constexpr std::string_view kRewardStandIn = "ads.stand_in.reward";
    static constexpr std::string_view kRewardSeconds = "ads.stand_in.reward_seconds";
    // Store and social links (settings; the defaults file has the maker's).
    static constexpr std::string_view kStoreAddress = "store.address";
    static constexpr std::string_view kDeveloperId = "store.developer_id";
    static constexpr std::string_view kGroupId = "social.group_id";
    static constexpr std::string_view kGroupPage = "social.group_page";

    // The launch's first app-open request has not been made yet.
    bool isJustLaunch = true;
    bool isRateProgress = false;
    bool isWeakDevice = false;
    int indexStartShowRate = 2;
    int indexShowRate = 6;
    int levelStartShowPush = 15;
    int indexShowPush = 20;
    float version_Adr = 0.4f;
    float version_IOS = 0.1f;
    std::string linkPush;
    platform::sdk::ReviewService* _reviewManager = nullptr;
    std::shared_ptr<platform::sdk::ReviewInfo> _playReviewInfo;

    std::vector<std::string> calls;

    // The first one wins; a later one removes its own object.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Back in the foreground after the launch's first app-open request: another app-open ad.
    void OnApplicationPause(bool paused) override;

    void ShowInterAds(const std::string& where, int level);
    // `callback(true)` when the reward was earned, `callback(false)` when the ad closed without it,
    // never when no ad could be shown.
    void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback);
    void ShowBanner(const std::string& where, int level);
    void DestroyBanner();
    // Logs "Show AOA"; refused while ads are switched off or a rating visit is in progress.
    void ShowAppOpenAd();

    void OptimizeQuality();
    void OnChangeQualitySetting(int value);
    void GetRemoteConfig();

    void RateInApp();
    void ShowReviewInApp();
    void ChangeRateProgress();
    void DelayChangerateProgress();
    void InitReviewAndroid();
    void OpenUpdate();
    void OpenMoreGame();
    void JoinGroup();
    void OnOpenGamePush();

    // Show counters and their milestone events.
    void LogInter();
    void LogReward();
    void LogEvent(const std::string& eventName);

    // Chooses the stand-in's answer: "grant", "refuse" or "none".
    static void SetRewardStandIn(std::string_view mode);

    int CountCalls(std::string_view name) const;

  private:
    platform::Coroutine AppOpenLater();
    platform::Coroutine ClearRateProgressLater();
    void ReviewSequence();
    // Opens `url` through the platform; false when it was refused.
    static bool Open(const std::string& url);
    std::string StorePage(std::string_view path, const std::string& id) const;

    uint64_t remoteSubscription_ = 0;
};
