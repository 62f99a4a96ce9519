#pragma once
// The backup ad network on this machine: app-open ads and interstitials from three tiers of unit
// ids, each tier with its own fill (backup_app_open_1..3, backup_inter_1..3). A unit id's tier is
// the one SetTier gave it, else the one the game's settings give it (ads.backup.app_open_tier_N,
// ads.backup.inter_tier_N); an id neither knows answers as tier 1.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/sdk/BackupAdSdk.h"
#include "platform/sdk/sim/AdScreens.h"
#include "platform/sdk/sim/SimulatorBase.h"

namespace platform::sdk {

class BackupAdSimulator : public BackupAdSdk, public SimulatorBase {
  public:
    BackupAdSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log);

    // Tells the simulator which unit ids are which tier (1..3) of which kind.
    void SetTier(BackupAdKind kind, const std::string& unit, int tier);

    void SetRaiseEventsOnMainThread(bool on) override;
    void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) override;
    void Initialize(std::function<void(std::optional<BackupInitStatus>)> answer) override;
    void LoadAppOpenAd(const std::string& unit, BackupLoadAnswer answer) override;
    void LoadInterstitialAd(const std::string& unit, BackupLoadAnswer answer) override;

    int showing() const { return showing_; }

  private:
    class Ad;
    friend class Ad;
    SimFormat FormatOf(BackupAdKind kind, const std::string& unit) const;
    void Load(BackupAdKind kind, const std::string& unit, BackupLoadAnswer answer);

    bool initialized_ = false;
    std::map<std::string, int> appOpenTiers_, interTiers_;
    int showing_ = 0;
};

}  // namespace platform::sdk
