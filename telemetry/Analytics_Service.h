#pragma once
// Starts the analytics and remote-config SDKs and holds the one remote setting. Analytics events
// go through LogEvent, which drops them until the SDK is ready (nothing is queued).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"

class Analytics_Service : public platform::Component {
  public:
    static inline platform::Ref<Analytics_Service> current;

    bool isInitAnalytics = false;
    // True: the end-of-level interstitial check runs when the battle ends; false: from the result
    // screens' buttons.
    bool showInterEndGame = true;

    // The first one wins; a later one removes its own object at once.
    void Awake() override;
    // Checks the analytics SDK's dependencies; once available, collection on, the remote setting
    // fetched, isInitAnalytics set.
    void Start() override;

    // An analytics event, sent only once the SDK is ready.
    static void LogEvent(const std::string& name,
                         const std::vector<platform::sdk::AnalyticsParameter>& parameters = {});
    static bool IsReady();

  private:
    void FetchRemoteSetting();
    void OnFetched(platform::sdk::TaskStatus task);
    void ReadSetting();
};
