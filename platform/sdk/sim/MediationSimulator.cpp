/*
 * Drives mediated ads by keeping a small state per unit id and raising the SDK's events from
 * queued answers. Full-screen formats share one path, from Load through Show to Present, with Info
 * supplying the format, name and event set of each kind. Banner and MREC share another, in which
 * loading, showing and hiding all end in Refresh, the one place that decides whether a view is
 * visible and whether it pays. Outcomes are rolled when a request is made, and flags are updated
 * before the matching event is raised, so handlers can call straight back in.
 */
#include "platform/sdk/sim/MediationSimulator.h"

#include <algorithm>

namespace platform::sdk {
namespace {

const char* ViewName(bool mrec) {
    return mrec ? "MRec" : "Banner";
}

}  // namespace

MediationSimulator::MediationSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log)
    : SimulatorBase("mediation", std::move(settings), std::move(queue), log) {}

// Nothing in this class clears a unit's view when its ad closes, so the count relies on the
// reference testing false once the view is gone.
int MediationSimulator::showing() const {
    int n = 0;
    for (const auto& units : fullScreen_)
        for (const auto& [unit, state] : units) n += state.view ? 1 : 0;
    return n;
}

void MediationSimulator::SetSdkKey(const std::string& key) {
    // The key itself never goes into the record.
    Call("SetSdkKey", {}, key.empty() ? "empty" : "set");
}

void MediationSimulator::InitializeSdk() {
    Call("InitializeSdk");
    // A repeated call is recorded but starts nothing, so OnSdkInitializedEvent is raised once
    // however often this is called.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Answer(settings_.initLatency, "OnSdkInitializedEvent", {}, {}, [this] {
        initialized_ = true;
        initializing_ = false;
        OnSdkInitializedEvent.Invoke();
    });
}

MediationSimulator::KindInfo MediationSimulator::Info(Kind k) {
    switch (k) {
        case kInter:
            return {SimFormat::Interstitial, "Interstitial", &Interstitial};
        case kReward:
            return {SimFormat::Rewarded, "RewardedAd", &Rewarded};
        // Stands for kAppOpen, and a new Kind without a case of its own would be treated as an
        // app-open ad.
        default:
            return {SimFormat::AppOpen, "AppOpenAd", &AppOpen};
    }
}

AdInfo MediationSimulator::InfoFor(SimFormat f, const std::string& unit) const {
    const FormatBehaviour& b = settings_.of(f);
    return {unit, AdFormatName(f), b.network, b.revenue};
}

AdErrorInfo MediationSimulator::LoadError(SimFormat f) const {
    const FormatBehaviour& b = settings_.of(f);
    return {b.errorCode, b.errorMessage, std::string(ToString(b.errorCode)) + ": " + b.errorMessage};
}

// Starts at most one load per unit. The answer is either the loaded or the failed event, and the
// unit's flags change only when it is delivered.
void MediationSimulator::Load(Kind k, const std::string& unit) {
    const KindInfo info = Info(k);
    Call(std::string("Load") + info.name, unit);
    FullScreenUnit& state = fullScreen_[k][unit];
    if (state.loading) return;  // the answer to the load in flight covers this one
    const FormatBehaviour& b = settings_.of(info.format);
    // This failure does not mark the unit as loading, so a load made right after initialisation is
    // not swallowed by the check above.
    if (!initialized_) {
        AdErrorInfo error{AdErrorCode::InvalidConfiguration, "SDK not initialised", "SDK not initialised"};
        Answer(0, std::string("On") + info.name + "LoadFailedEvent", unit, ToString(error.code),
               [info, unit, error] { info.events->OnAdLoadFailedEvent.Invoke(unit, error); });
        return;
    }
    state.loading = true;
    // Rolled now because the recorded event name already has to say which way the load ends. The
    // result travels with the answer.
    const bool fills = b.fill.Roll();
    Answer(b.latency, std::string("On") + info.name + (fills ? "LoadedEvent" : "LoadFailedEvent"), unit,
           fills ? "" : ToString(b.errorCode), [this, k, info, unit, fills] {
               FullScreenUnit& s = fullScreen_[k][unit];
               // Cleared before the events, so a failure handler that calls Load again starts a
               // new load instead of running into the in-flight check.
               s.loading = false;
               s.loaded = fills;
               if (fills)
                   info.events->OnAdLoadedEvent.Invoke(unit, InfoFor(info.format, unit));
               else
                   info.events->OnAdLoadFailedEvent.Invoke(unit, LoadError(info.format));
           });
}

bool MediationSimulator::IsReady(Kind k, const std::string& unit) {
    // Looks the unit up with find, so that asking about an unknown unit does not create an entry
    // for it.
    auto it = fullScreen_[k].find(unit);
    const bool ready = it != fullScreen_[k].end() && it->second.loaded;
    Call(std::string("Is") + Info(k).name + "Ready", unit, ready ? "true" : "false");
    return ready;
}

// Ends in exactly one of two ways: Present queues the displayed event, or the display-failed event
// is queued with the reason.
void MediationSimulator::Show(Kind k, const std::string& unit) {
    const KindInfo info = Info(k);
    Call(std::string("Show") + info.name, unit);
    FullScreenUnit& state = fullScreen_[k][unit];
    const FormatBehaviour& b = settings_.of(info.format);
    AdErrorInfo error;
    if (!state.loaded) {
        error = {AdErrorCode::FullscreenAdNotReady, "Ad not ready", ""};
    } else {
        state.loaded = false;  // an ad is shown once
        // The ad is already marked as used at this point, so a failed display costs it too and the
        // unit needs a new load.
        if (!b.displayFail.Roll()) {
            Present(k, unit);
            return;
        }
        error = {AdErrorCode::Unspecified, "Display failed", ""};
    }
    Answer(0, std::string("On") + info.name + "DisplayFailedEvent", unit, ToString(error.code),
           [this, info, unit, error] {
               info.events->OnAdDisplayFailedEvent.Invoke(unit, error, InfoFor(info.format, unit));
           });
}

// Queues the displayed event and, once that is delivered, puts the screen up. The hidden, reward
// and revenue events are each queued from there, so none of them can come before the screen
// exists.
void MediationSimulator::Present(Kind k, const std::string& unit) {
    const KindInfo info = Info(k);
    const std::string on = std::string("On") + info.name;
    // The ad's time runs from the show request.
    const double requestedAt = CallbackQueue::Now();
    Answer(0, on + "DisplayedEvent", unit, {}, [this, k, info, unit, on, requestedAt] {
        const FormatBehaviour& b = settings_.of(info.format);
        const bool rewarded = k == kReward;
        // The wait in the queue is taken off the ad's length. A 5 second ad delivered 0.3 seconds
        // late runs 4.7 seconds, and one delivered 6 seconds late gets 0 rather than a negative
        // time.
        const double length = std::max(0.0, b.length - (CallbackQueue::Now() - requestedAt));
        FullScreenAdView* view = CreateFullScreenAdView(AdFormatName(info.format), b.network, length,
                                                        rewarded && b.rewardEarly, settings_.autoClose);
        fullScreen_[k][unit].view = view;
        // A refused reward simply leaves the countdown handler unset, so the ad plays and closes
        // as usual and no reward event comes.
        if (rewarded && !b.rewardRefused)
            view->onCountdownDone = [this, unit] {
                Answer(0, "OnRewardedAdReceivedRewardEvent", unit, {}, [this, unit] {
                    Rewarded.OnAdReceivedRewardEvent.Invoke(unit, AdReward{"coins", 1},
                                                            InfoFor(SimFormat::Rewarded, unit));
                });
            };
        view->onClose = [this, info, unit, on] {
            Answer(0, on + "HiddenEvent", unit, {},
                   [this, info, unit] { info.events->OnAdHiddenEvent.Invoke(unit, InfoFor(info.format, unit)); });
        };
        // Taken once and used for both events, so the display and its revenue report the same
        // network and amount.
        const AdInfo ad = InfoFor(info.format, unit);
        info.events->OnAdDisplayedEvent.Invoke(unit, ad);
        Answer(0, on + "RevenuePaidEvent", unit, {}, [info, unit, ad] {
            info.events->OnAdRevenuePaidEvent.Invoke(unit, ad);
        });
    });
}

// --- banner and MREC -----------------------------------------------------------------------------

void MediationSimulator::Create(bool mrec, const std::string& unit, AdViewPosition position) {
    Call(std::string("Create") + ViewName(mrec), unit,
         position == AdViewPosition::TopCenter ? "top-centre" : "bottom-centre");
    ViewUnit& v = views_[mrec][unit];
    // Creating a unit again keeps the first object, and with it the first position, but still asks
    // for a load below.
    if (!v.object) v.object = CreateAdViewObject(position, mrec);
    // Views load by themselves once created.
    LoadView(mrec, unit);
}

// Also serves LoadMRec, so a call during a load in flight is dropped here and a finished view can
// be filled again.
void MediationSimulator::LoadView(bool mrec, const std::string& unit) {
    ViewUnit& v = views_[mrec][unit];
    if (v.loading) return;
    const SimFormat f = mrec ? SimFormat::MRec : SimFormat::Banner;
    const FormatBehaviour& b = settings_.of(f);
    v.loading = true;
    // Only the flag changes here. The object on screen is left as it is until the next Refresh.
    v.loaded = false;
    // Before initialisation a view load takes the ordinary failing path: the format's own error
    // after its latency, unlike Load, which answers at once with InvalidConfiguration.
    const bool fills = initialized_ && b.fill.Roll();
    const std::string on = std::string("On") + ViewName(mrec) + "Ad";
    Answer(b.latency, on + (fills ? "LoadedEvent" : "LoadFailedEvent"), unit, fills ? "" : ToString(b.errorCode),
           [this, mrec, unit, fills, f] {
               ViewUnit& s = views_[mrec][unit];
               s.loading = false;
               s.loaded = fills;
               // Each answer opens a new chance to pay, so a view that is refilled while shown
               // earns again with the new fill.
               s.paid = false;
               AdViewEvents& events = mrec ? MRec : Banner;
               if (fills)
                   events.OnAdLoadedEvent.Invoke(unit, InfoFor(f, unit));
               else
                   events.OnAdLoadFailedEvent.Invoke(unit, LoadError(f));
               // Covers a unit that was asked to show before its load had finished: it appears,
               // and pays, here.
               Refresh(mrec, unit);
           });
}

// Puts the view on the screen when it is shown and filled; the first showing of a fill pays.
void MediationSimulator::Refresh(bool mrec, const std::string& unit) {
    ViewUnit& v = views_[mrec][unit];
    const bool up = v.shown && v.loaded;
    // A unit can be shown or hidden before it was created; it then has an entry but no object to
    // switch.
    if (GameObject* go = v.object.Get()) go->SetActive(up);
    if (!up || v.paid) return;
    // Set before the event is queued, so another Refresh ahead of the delivery, such as a quick
    // hide and show, does not pay twice for the same fill.
    v.paid = true;
    const SimFormat f = mrec ? SimFormat::MRec : SimFormat::Banner;
    Answer(0, std::string("On") + ViewName(mrec) + "AdRevenuePaidEvent", unit, {}, [this, mrec, unit, f] {
        (mrec ? MRec : Banner).OnAdRevenuePaidEvent.Invoke(unit, InfoFor(f, unit));
    });
}

void MediationSimulator::CreateBanner(const std::string& unit, AdViewPosition position) {
    Create(false, unit, position);
}

void MediationSimulator::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                                 const std::string& value) {
    Call("SetBannerExtraParameter", unit, key + "=" + value);
}

void MediationSimulator::ShowBanner(const std::string& unit) {
    Call("ShowBanner", unit);
    // The wish to show is remembered even when nothing is loaded yet. Index 0 holds the banners,
    // matching the false passed to Refresh.
    views_[0][unit].shown = true;
    Refresh(false, unit);
}

void MediationSimulator::HideBanner(const std::string& unit) {
    Call("HideBanner", unit);
    // The fill is kept, so a later ShowBanner brings the same ad back without a new load or a new
    // payment.
    views_[0][unit].shown = false;
    Refresh(false, unit);
}

void MediationSimulator::CreateMRec(const std::string& unit, AdViewPosition position) {
    Create(true, unit, position);
}

void MediationSimulator::LoadMRec(const std::string& unit) {
    Call("LoadMRec", unit);
    LoadView(true, unit);
}

void MediationSimulator::ShowMRec(const std::string& unit) {
    Call("ShowMRec", unit);
    // Index 1 holds the MRECs, matching mrec = true. As with banners, the request waits for a fill
    // if there is none.
    views_[1][unit].shown = true;
    Refresh(true, unit);
}

void MediationSimulator::HideMRec(const std::string& unit) {
    Call("HideMRec", unit);
    views_[1][unit].shown = false;
    Refresh(true, unit);
}

void MediationSimulator::StopMRecAutoRefresh(const std::string& unit) {
    Call("StopMRecAutoRefresh", unit);
    views_[1][unit].autoRefresh = false;
}

}  // namespace platform::sdk
