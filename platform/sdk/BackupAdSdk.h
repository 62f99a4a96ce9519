#pragma once
// The backup ad SDK: a second network for app-open ads and interstitials. A load answers with
// an ad or an error; a loaded ad is shown once and raises its own events. Answers and events
// come on the main thread through the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/SdkEvent.h"

namespace platform::sdk {

struct BackupAdError {
    int code = 0;
    std::string message;
};

struct BackupInitStatus {
    std::string description;
};

enum class BackupAdKind { AppOpen, Interstitial };

class BackupAd {
  public:
    virtual ~BackupAd() = default;

    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<const BackupAdError&> OnAdFullScreenContentFailed;
    SdkEvent<> OnAdFullScreenContentOpened;
    // Value in micro-units of the currency.
    SdkEvent<int64_t, const std::string&> OnAdPaid;

    virtual BackupAdKind kind() const = 0;
    virtual const std::string& unitId() const = 0;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual std::string GetResponseInfo() const = 0;
};

// Exactly one of the two is set, unless the SDK misbehaves (the game logs that).
using BackupLoadAnswer = std::function<void(std::shared_ptr<BackupAd>, std::optional<BackupAdError>)>;

class BackupAdSdk {
  public:
    virtual ~BackupAdSdk() = default;

    virtual void SetRaiseEventsOnMainThread(bool on) = 0;
    virtual void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) = 0;
    // The answer holds a status, or nothing when initialisation failed.
    virtual void Initialize(std::function<void(std::optional<BackupInitStatus>)> answer) = 0;
    virtual void LoadAppOpenAd(const std::string& unit, BackupLoadAnswer answer) = 0;
    virtual void LoadInterstitialAd(const std::string& unit, BackupLoadAnswer answer) = 0;
};

}  // namespace platform::sdk
