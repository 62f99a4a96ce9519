#pragma once
// The single entry through which the game asks for ads and other outside services.
//
// Until the mediation service is in, a local stand-in answers: every request is recorded in
// `calls` by operation name and logged. A rewarded request is answered by the setting
// kRewardStandIn ("ads.stand_in.reward"):
//   "grant"  (the default)  the callback gets true after kRewardSeconds of real time
//   "refuse"                the callback gets false after the same delay (ad closed early)
//   "none"                  the callback is never called (no ad available)
// Real time, because a full-screen ad freezes the game's clock.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

class SX_Interface : public platform::Component {
  public:
    static inline platform::Ref<SX_Interface> current;

    static constexpr std::string_view kRewardStandIn = "ads.stand_in.reward";
    // Seconds of real time before the stand-in answers a rewarded request (default 0.5).
    static constexpr std::string_view kRewardSeconds = "ads.stand_in.reward_seconds";

    // The launch's first app-open request has not been made yet.
    bool isJustLaunch = true;
    bool isRateProgress = false;
    bool isWeakDevice = false;

    std::vector<std::string> calls;

    // The first one wins; a later one removes its own object.
    void Awake() override;

    void ShowInterAds(const std::string& where, int level);
    // `callback(true)` when the reward was earned, `callback(false)` when the ad closed without it,
    // never when no ad could be shown.
    void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback);
    void ShowBanner(const std::string& where, int level);
    void DestroyBanner();
    // Logs "Show AOA"; refused while ads are switched off or a rating visit is in progress.
    void ShowAppOpenAd();

    // Chooses the rewarded stand-in's answer: "grant", "refuse" or "none".
    static void SetRewardStandIn(std::string_view mode);

    int CountCalls(std::string_view name) const;

  private:
    platform::Coroutine AnswerReward(std::function<void(bool)> callback, bool earned, float seconds);
};
