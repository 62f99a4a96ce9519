/*
 * Declares a mediation SDK whose public calls mostly feed a few private helpers. Each full-screen
 * call passes its Kind to Load, IsReady or Show, while banner and MREC calls pass a flag to
 * Create, LoadView or Refresh. State is kept per unit id in maps, so units of one format do not
 * disturb each other. InitializeSdk must have been answered before a load can fill.
 */
#pragma once
// The ad mediation network on this machine. Loads fill (or fail) after their latency, a shown
// full-screen ad is a FullScreenAdView until a finger closes it, banner and MREC are views in
// their screen places, and every impression pays the format's revenue.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/sim/AdScreens.h"
#include "platform/sdk/sim/SimulatorBase.h"

namespace platform::sdk {

class MediationSimulator : public AdMediationSdk, public SimulatorBase {
  public:
    MediationSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log);

    bool initialized() const { return initialized_; }
    // The full-screen ads on screen now.
    int showing() const;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;

    void LoadInterstitial(const std::string& unit) override { Load(kInter, unit); }
    bool IsInterstitialReady(const std::string& unit) override { return IsReady(kInter, unit); }
    void ShowInterstitial(const std::string& unit) override { Show(kInter, unit); }
    void LoadRewardedAd(const std::string& unit) override { Load(kReward, unit); }
    bool IsRewardedAdReady(const std::string& unit) override { return IsReady(kReward, unit); }
    void ShowRewardedAd(const std::string& unit) override { Show(kReward, unit); }
    void LoadAppOpenAd(const std::string& unit) override { Load(kAppOpen, unit); }
    bool IsAppOpenAdReady(const std::string& unit) override { return IsReady(kAppOpen, unit); }
    void ShowAppOpenAd(const std::string& unit) override { Show(kAppOpen, unit); }

    void CreateBanner(const std::string& unit, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;

    void CreateMRec(const std::string& unit, AdViewPosition position) override;
    void LoadMRec(const std::string& unit) override;
    void ShowMRec(const std::string& unit) override;
    void HideMRec(const std::string& unit) override;
    void StopMRecAutoRefresh(const std::string& unit) override;

  private:
    // Full-screen formats.
    enum Kind { kInter, kReward, kAppOpen };
    // loading blocks a second request while one is in flight. loaded is set by a fill and cleared
    // by the next Show, whether or not the display works.
    struct FullScreenUnit {
        bool loading = false;
        bool loaded = false;
        Ref<FullScreenAdView> view;
    };
    // Everything that differs between the full-screen kinds, so the helpers need no branches per
    // format. It is small and gets copied into the queued answers.
    struct KindInfo {
        SimFormat format;
        const char* name;  // "Interstitial", "RewardedAd", "AppOpen"
        // Points at an event member of the simulator itself, so it is valid only as long as the
        // simulator lives.
        FullScreenAdEvents* events;
    };
    KindInfo Info(Kind k);
    void Load(Kind k, const std::string& unit);
    bool IsReady(Kind k, const std::string& unit);
    void Show(Kind k, const std::string& unit);
    void Present(Kind k, const std::string& unit);
    AdInfo InfoFor(SimFormat f, const std::string& unit) const;
    AdErrorInfo LoadError(SimFormat f) const;

    // Banner and MREC.
    struct ViewUnit {
        bool loading = false;
        bool loaded = false;
        // What the caller asked for, not what is visible: the view is up only when loaded is true
        // as well.
        bool shown = false;
        bool autoRefresh = true;
        bool paid = false;  // this fill's impression was paid
        Ref<GameObject> object;
    };
    void LoadView(bool mrec, const std::string& unit);
    void Refresh(bool mrec, const std::string& unit);
    void Create(bool mrec, const std::string& unit, AdViewPosition position);

    bool initialized_ = false;
    // True between the first InitializeSdk and its answer, which keeps a second call from queuing
    // another one.
    bool initializing_ = false;
    // Indexed by Kind, so the size must grow with that enum.
    std::array<std::map<std::string, FullScreenUnit>, 3> fullScreen_;
    // Indexed by the mrec flag: 0 for banners, 1 for MRECs.
    std::array<std::map<std::string, ViewUnit>, 2> views_;
};

}  // namespace platform::sdk
