// Minimal: the owning area completes this.
#pragma once
// The single entry through which the game asks for ads and other outside services.
//
// Minimal form: there is no ad service behind it yet, so no ad is ever shown and a rewarded
// request never calls back (what happens when no ad can be shown). Every request is recorded in
// `calls` by operation name; the app-open request already applies its own refusal rules.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

class SX_Interface : public platform::Component {
  public:
    static inline platform::Ref<SX_Interface> current;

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

    int CountCalls(std::string_view name) const;
};
