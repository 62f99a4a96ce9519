#include "app/AdCloser.h"

#include "platform/engine/Engine.h"

namespace app {
namespace {

// Frames to let a tap land before trying again.
constexpr int kTapFrames = 3;

}  // namespace

bool AdCloser::AdOnScreen() {
    return platform::FindObjectOfType<platform::sdk::FullScreenAdView>() != nullptr;
}

bool AdCloser::Frame() {
    auto* view = platform::FindObjectOfType<platform::sdk::FullScreenAdView>();
    if (!view || finger_.isDown()) return false;
    if (tapped_.Get() == view && ++waited_ < kTapFrames) return false;
    if (!view->close) return false;
    auto point = TapPointOf(&view->close->gameObject());
    if (!point) return false;
    if (tapped_.Get() != view) ++closed_;
    tapped_ = view;
    waited_ = 0;
    finger_.Tap(*point);
    return true;
}

}  // namespace app
