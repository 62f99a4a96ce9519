#pragma once
// The ad mediation SDK, as the game uses it: one SDK key, one initialisation, and per format a
// unit id to load, ask about and show. Every answer comes back as a callback on the main thread,
// through the frame loop, never inside the call that caused it.
#include <string>
#include <string_view>

#include "platform/sdk/SdkEvent.h"

namespace platform::sdk {

// One impression as the SDK reports it.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"
    std::string networkName;
    double revenue = 0;  // US dollars
};

enum class AdErrorCode {
    Unspecified,
    NoFill,
    AdLoadFailed,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    InvalidConfiguration,
};
const char* ToString(AdErrorCode code);
// Parses a name as ToString writes it; false when it names no code.
bool ParseAdErrorCode(std::string_view name, AdErrorCode& out);

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
    std::string adLoadFailureInfo;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class AdViewPosition { TopCenter, BottomCenter };

// Callbacks of a full-screen format (interstitial, rewarded, app-open); each carries the unit id.
struct FullScreenAdEvents {
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    SdkEvent<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

struct RewardedAdEvents : FullScreenAdEvents {
    SdkEvent<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
};

// Callbacks of an ad view (banner, MREC).
struct AdViewEvents {
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdExpandedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdCollapsedEvent;
};

class AdMediationSdk {
  public:
    virtual ~AdMediationSdk() = default;

    SdkEvent<> OnSdkInitializedEvent;
    FullScreenAdEvents Interstitial;
    RewardedAdEvents Rewarded;
    FullScreenAdEvents AppOpen;
    AdViewEvents Banner;
    AdViewEvents MRec;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    virtual void LoadAppOpenAd(const std::string& unit) = 0;
    virtual bool IsAppOpenAdReady(const std::string& unit) = 0;
    virtual void ShowAppOpenAd(const std::string& unit) = 0;

    virtual void CreateBanner(const std::string& unit, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual void CreateMRec(const std::string& unit, AdViewPosition position) = 0;
    virtual void LoadMRec(const std::string& unit) = 0;
    virtual void ShowMRec(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;
    virtual void StopMRecAutoRefresh(const std::string& unit) = 0;
};

}  // namespace platform::sdk
