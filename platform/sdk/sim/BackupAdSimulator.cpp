/*
 * Plays out a backup ad's life as queued answers: a load, a showing, a payment and a closing. A
 * load turns kind and unit id into a format, rolls that format's fill at once and later hands the
 * caller either a new Ad or an error. From then on the Ad drives its own showing, using its
 * owner's settings, call record, queue and count of ads on screen. Initialize has to have answered
 * with success before a load can fill.
 */
#include "platform/sdk/sim/BackupAdSimulator.h"

#include <algorithm>
#include <cmath>

#include "platform/sdk/SdkSettings.h"

namespace platform::sdk {

// One loaded ad: shown at most once, then spent.
class BackupAdSimulator::Ad : public BackupAd, public std::enable_shared_from_this<Ad> {
  public:
    // The ad keeps a plain reference to its owner, so the simulator must outlive the ads it hands
    // out. The format is fixed here, so a later SetTier does not change an ad that is already
    // loaded.
    Ad(BackupAdSimulator& owner, BackupAdKind kind, std::string unit, SimFormat format)
        : owner_(owner), kind_(kind), unit_(std::move(unit)), format_(format) {}

    BackupAdKind kind() const override { return kind_; }
    const std::string& unitId() const override { return unit_; }
    // Neither flag is ever set back, so an ad that stops being showable stays that way and the
    // caller has to load another.
    bool CanShowAd() const override { return !spent_ && !destroyed_; }
    std::string GetResponseInfo() const override {
        return std::string("SimBackup ") + SettingName(format_) + " response";
    }

    // Show itself raises no event. It settles the outcome, then queues either the failure or the
    // opening, and the opening queues the payment and hooks up the closing.
    void Show() override {
        owner_.Call(std::string("Show") + Name(), unit_);
        if (!CanShowAd()) {
            Fail({1, destroyed_ ? "Ad was destroyed" : "Ad was already shown"});
            return;
        }
        // Spent before the display roll, so an ad whose display fails is used up as well and a
        // second Show reports code 1.
        spent_ = true;
        const FormatBehaviour& b = owner_.settings_.of(format_);
        if (b.displayFail.Roll()) {
            Fail({2, "Display failed"});
            return;
        }
        // The queued steps hold the ad only weakly. If the caller drops its last pointer before
        // the opening is delivered, no screen is created and no event is raised.
        std::weak_ptr<Ad> self = shared_from_this();
        owner_.Answer(0, std::string(Name()) + ".Opened", unit_, {}, [this, self] {
            auto keep = self.lock();
            if (!keep) return;
            const FormatBehaviour& shown = owner_.settings_.of(format_);
            // Counted when the screen is created, not when Show is called, so showing() is still
            // unchanged right after Show returns.
            ++owner_.showing_;
            FullScreenAdView* view =
                CreateFullScreenAdView(kind_ == BackupAdKind::AppOpen ? "APPOPEN" : "INTER", shown.network,
                                       shown.length, false, owner_.settings_.autoClose);
            view->onClose = [this, self] {
                if (self.expired()) return;
                --owner_.showing_;
                // The closing goes through the queue too, so OnAdFullScreenContentClosed is raised
                // as an answer of its own and not from inside the view's close handler.
                owner_.Answer(0, std::string(Name()) + ".Closed", unit_, {}, [this, self] {
                    if (auto k = self.lock()) OnAdFullScreenContentClosed.Invoke();
                });
            };
            OnAdFullScreenContentOpened.Invoke();
            // Revenue is handed over in millionths of a dollar: 0.0125 becomes 12500. Rounding
            // keeps a product that lands just under a whole number from losing one unit.
            const int64_t micros = std::llround(shown.revenue * 1'000'000.0);
            // Queued only after the opened handlers have run, so a listener hears of the opening
            // before the payment.
            owner_.Answer(0, std::string(Name()) + ".Paid", unit_, std::to_string(micros),
                          [this, self, micros] {
                              if (auto k = self.lock()) OnAdPaid.Invoke(micros, "USD");
                          });
        });
    }

    void Destroy() override {
        owner_.Call(std::string("Destroy") + Name(), unit_);
        // Only marks the ad. A screen that is already up is not closed here, while a later Show
        // fails with "Ad was destroyed", even if the ad was also spent.
        destroyed_ = true;
    }

  private:
    const char* Name() const { return kind_ == BackupAdKind::AppOpen ? "AppOpenAd" : "InterstitialAd"; }
    // Reports through the queue, so the caller gets control back from Show before its failure
    // handler runs. The error is copied into the step, but the ad must still be alive for the
    // event to be raised.
    void Fail(BackupAdError error) {
        std::weak_ptr<Ad> self = shared_from_this();
        owner_.Answer(0, std::string(Name()) + ".FailedToShow", unit_, error.message, [this, self, error] {
            if (auto k = self.lock()) OnAdFullScreenContentFailed.Invoke(error);
        });
    }

    BackupAdSimulator& owner_;
    BackupAdKind kind_;
    std::string unit_;
    SimFormat format_;
    bool spent_ = false;
    bool destroyed_ = false;
};

BackupAdSimulator::BackupAdSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue,
                                     SdkCallLog& log)
    : SimulatorBase("backup", std::move(settings), std::move(queue), log) {}

// The tier is stored as given and brought into range only when FormatOf reads it. The two kinds
// have separate maps, so one id can have a different tier in each; a repeated call for the same
// kind and id replaces the tier.
void BackupAdSimulator::SetTier(BackupAdKind kind, const std::string& unit, int tier) {
    (kind == BackupAdKind::AppOpen ? appOpenTiers_ : interTiers_)[unit] = tier;
}

void BackupAdSimulator::SetRaiseEventsOnMainThread(bool on) {
    Call("SetRaiseEventsOnMainThread", {}, on ? "true" : "false");
}

void BackupAdSimulator::SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) {
    Call("SetRequestConfiguration", {}, std::to_string(testDeviceIds.size()) + " test devices");
}

void BackupAdSimulator::Initialize(std::function<void(std::optional<BackupInitStatus>)> answer) {
    Call("Initialize");
    // The outcome is read once here, so the recorded detail and the later answer agree.
    const bool fails = settings_.backupInitFails;
    Answer(settings_.initLatency, "Initialize.Answer", {}, fails ? "failed" : "ok",
           [this, fails, answer = std::move(answer)] {
               if (fails) {
                   answer(std::nullopt);
                   return;
               }
               // Set before the answer runs, so a load started from inside the answer can already
               // fill.
               initialized_ = true;
               answer(BackupInitStatus{"SimBackup ready"});
           });
}

SimFormat BackupAdSimulator::FormatOf(BackupAdKind kind, const std::string& unit) const {
    const auto& tiers = kind == BackupAdKind::AppOpen ? appOpenTiers_ : interTiers_;
    int tier = 1;
    if (auto it = tiers.find(unit); it != tiers.end()) {
        // Out-of-range tiers are pulled to the nearest end: 0 counts as 1 and 5 as 3. Without this
        // the sum below could name a format of another group.
        tier = std::clamp(it->second, 1, 3);
    } else {
        const std::string prefix =
            kind == BackupAdKind::AppOpen ? "ads.backup.app_open_tier_" : "ads.backup.inter_tier_";
        // The loop does not stop at a match, so an id configured for several tiers gets the
        // highest one. An empty id matches nothing and stays tier 1, even if a setting is empty
        // too.
        for (int t = 1; t <= 3; ++t)
            if (!unit.empty() && SdkSettings::Get(prefix + std::to_string(t)) == unit) tier = t;
    }
    // The three tiers of a kind must be consecutive values of SimFormat, in tier order. Tier 1
    // gives the base itself and tier 3 gives base + 2.
    const int base =
        static_cast<int>(kind == BackupAdKind::AppOpen ? SimFormat::BackupAppOpen1 : SimFormat::BackupInter1);
    return static_cast<SimFormat>(base + tier - 1);
}

void BackupAdSimulator::Load(BackupAdKind kind, const std::string& unit, BackupLoadAnswer answer) {
    const bool appOpen = kind == BackupAdKind::AppOpen;
    Call(appOpen ? "LoadAppOpenAd" : "LoadInterstitialAd", unit);
    const SimFormat f = FormatOf(kind, unit);
    const FormatBehaviour& b = settings_.of(f);
    // The fill is decided at the request, not at the answer: a load made before initialisation
    // fails even if initialisation completes while it waits. In that case the roll is not drawn at
    // all.
    const bool fills = initialized_ && b.fill.Roll();
    const std::string op = std::string(appOpen ? "LoadAppOpenAd" : "LoadInterstitialAd") + ".Answer";
    Answer(b.latency, op, unit, fills ? "ad" : "error",
           [this, kind, unit, f, fills, answer = std::move(answer)] {
               if (fills) {
                   // The simulator keeps no pointer to the ad, so the caller decides how long it
                   // lives. It must be created under a shared_ptr, because Show and Fail call
                   // shared_from_this.
                   answer(std::make_shared<Ad>(*this, kind, unit, f), std::nullopt);
                   return;
               }
               answer(nullptr,
                      BackupAdError{3, initialized_ ? settings_.of(f).errorMessage : "SDK not initialised"});
           });
}

void BackupAdSimulator::LoadAppOpenAd(const std::string& unit, BackupLoadAnswer answer) {
    Load(BackupAdKind::AppOpen, unit, std::move(answer));
}

void BackupAdSimulator::LoadInterstitialAd(const std::string& unit, BackupLoadAnswer answer) {
    Load(BackupAdKind::Interstitial, unit, std::move(answer));
}

}  // namespace platform::sdk
