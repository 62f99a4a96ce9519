#pragma once
// What a simulated ad puts on the screen, as ordinary scene objects and widgets that the window
// client draws and a finger (a person's or the bot's) taps:
//
//   FullScreenAd            a canvas over everything, kept across scene loads while it is up
//     AdBackdrop            takes every tap, so nothing of the game below can be pressed
//     AdFormat              "INTER", "REWARDED", "APPOPEN" and the network
//     AdCountdown           seconds until the ad may be closed (a rewarded ad: until it is earned)
//     AdClose               the close control, shown once the ad allows closing
//   AdBanner                bottom-centre strip, while the banner is shown and filled
//   AdMrec                  top-centre rectangle, while the MREC is shown and filled
//
// Banner and MREC let taps through: the game's layout keeps its controls clear of them, and a
// stray tap on one must not cost the player a button press.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

namespace platform::sdk {

class FullScreenAdView : public Component {
  public:
    static constexpr int kSortingOrder = 1000;

    FullScreenAdView();
    ~FullScreenAdView() override;
    FullScreenAdView(const FullScreenAdView&) = delete;
    FullScreenAdView& operator=(const FullScreenAdView&) = delete;
    // Views that exist now, shown or not, in any world, oldest first (the bot asks every frame
    // whether one is up, so it need not look through the whole world).
    static const std::vector<FullScreenAdView*>& Live() { return live_; }

    std::string format;
    double endsAt = 0;      // real seconds: the countdown's end
    double closableAt = 0;  // real seconds: the close control's appearance (at or before endsAt)
    double autoClose = -1;  // seconds after closableAt; negative waits for a tap
    // Runs once when the countdown reaches zero (a rewarded ad grants its reward there).
    std::function<void()> onCountdownDone;
    // Runs once when the ad goes away (tap or auto close); the view then removes its object.
    std::function<void()> onClose;

    Ref<Text> countdown;
    Ref<Button> close;

    bool isClosable() const;
    // What a tap on the close control does; false when the ad cannot be closed yet.
    bool Close();
    void Update() override;

  private:
    static inline std::vector<FullScreenAdView*> live_;
    bool countdownDone_ = false;
    bool closed_ = false;
};

// Builds the overlay for an ad of `length` real seconds; with `closeAtOnce` the close control is
// there from the start (a rewarded ad that may be left before it is earned).
FullScreenAdView* CreateFullScreenAdView(const std::string& format, const std::string& network, double length,
                                         bool closeAtOnce, double autoClose);

// A banner or MREC view; created hidden.
GameObject* CreateAdViewObject(AdViewPosition position, bool mrec);

}  // namespace platform::sdk
