#include "app/AdCloser.h"

#include "platform/engine/Engine.h"

namespace app {
namespace {

// Frames to let a tap land before trying again.
constexpr int kTapFrames = 3;

platform::sdk::FullScreenAdView* Showing() {
    using platform::sdk::FullScreenAdView;
    // Nearly every frame has none: no need to look through the whole world.
    return FullScreenAdView::Live() ? platform::FindObjectOfType<FullScreenAdView>() : nullptr;
}

}  // namespace

bool AdCloser::AdOnScreen() {
    return Showing() != nullptr;
}

bool AdCloser::Frame() {
    auto* view = Showing();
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
