#include "client/ui/gl/UiRenderer.h"

#include "platform/device/Device.h"

namespace clientui {

bool UiRenderer::Init(const std::filesystem::path& contentDir, std::string& error) {
    look_.Load(contentDir);
    return gl_.Init(error);
}

void UiRenderer::Build() {
    // World labels lie under the screens: a popup covers the gate numbers, not the other way round.
    painter_.Paint(list_, [this](DrawList& out) { labels_.Paint(out); });
    if (notice_) notice_->Paint(list_, painter_, platform::LayoutFrame::Screen(1).screen);
}

void UiRenderer::Render(const Viewport& viewport) {
    Build();
    platform::Vec2 screen{static_cast<float>(platform::Device::ScreenWidth()),
                          static_cast<float>(platform::Device::ScreenHeight())};
    gl_.Draw(list_, look_.art, look_.text.atlas(), screen, viewport);
}

}  // namespace clientui
