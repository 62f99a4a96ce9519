#include "app/AdCloser.h"

#include "platform/engine/Engine.h"

namespace app {
namespace {

// Frames to let a tap land before trying again.
constexpr int kTapFrames = 3;

// What FindObjectOfType would find, without looking through the whole world for the usual none
// or one.
platform::sdk::FullScreenAdView* Showing() {
    using platform::sdk::FullScreenAdView;
    const auto& live = FullScreenAdView::Live();
    if (live.empty()) return nullptr;
    if (live.size() > 1) return platform::FindObjectOfType<FullScreenAdView>();
    FullScreenAdView* view = live.front();
    const bool found = !view->isDestroyed() && view->gameObject().activeInHierarchy() &&
                       &view->gameObject().world() == &platform::World::Current();
    return found ? view : nullptr;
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
