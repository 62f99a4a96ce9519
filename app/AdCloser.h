#pragma once
// How the bot deals with a full-screen ad: it waits for the close control and taps it, like a
// person's finger, and counts the ads it closed.
#include "app/Finger.h"
#include "platform/engine/Object.h"
#include "platform/sdk/sim/AdScreens.h"

namespace app {

class AdCloser {
  public:
    explicit AdCloser(Finger& finger) : finger_(finger) {}

    // Before a frame: taps the close control of the ad on screen when a finger can reach it.
    // True when it tapped. A finger in the middle of a drag is left alone.
    bool Frame();
    int closed() const { return closed_; }

    static bool AdOnScreen();

  private:
    Finger& finger_;
    platform::Ref<platform::sdk::FullScreenAdView> tapped_;
    int waited_ = 0;
    int closed_ = 0;
};

}  // namespace app
