#pragma once
// The outside SDKs the game talks to, one set per world. On this machine they are the simulators
// of platform/sdk/sim, built from the settings on first use; a test or a tool may put its own in
// with Install. The set lives as long as the world it serves: its answers are delivered by that
// world's frame loop and are dropped with it.
#include <memory>

#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/BackupAdSdk.h"
#include "platform/sdk/CallbackQueue.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/ReviewService.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/UrlOpener.h"

namespace platform::sdk {

struct SdkSet {
    std::shared_ptr<CallbackQueue> queue = std::make_shared<CallbackQueue>();
    SdkCallLog log;
    std::unique_ptr<AdMediationSdk> mediation;
    std::unique_ptr<BackupAdSdk> backup;
    std::unique_ptr<ConsentSdk> consent;
    std::unique_ptr<ReviewService> review;
    std::unique_ptr<UrlOpener> urls;
};

class Sdks {
  public:
    // The set of the current world, made from the settings when it has none yet.
    static SdkSet& Current();
    static AdMediationSdk& Mediation() { return *Current().mediation; }
    static BackupAdSdk& Backup() { return *Current().backup; }
    static ConsentSdk& Consent() { return *Current().consent; }
    static ReviewService& Review() { return *Current().review; }
    static UrlOpener& Urls() { return *Current().urls; }
    static SdkCallLog& Log() { return Current().log; }

    // A set of simulators from the settings as they are now (SimSettings.h).
    static std::shared_ptr<SdkSet> MakeSimulators();
    // Makes `set` the current world's, in place of the one it had.
    static void Install(std::shared_ptr<SdkSet> set);
    // The next Current() builds a fresh set from the settings (after they changed).
    static void Reset();
    // The current world's simulators take the settings as they are now, keeping their state.
    static void ReloadSettings();
};

}  // namespace platform::sdk
