#pragma once
// The tests that open a real window (under Xvfb with Mesa's software GL in CI): skipped without a
// display, and the picture the window's host draws of a world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "client/SdlHost.h"
#include "platform/log/Debug.h"
#include "platform/render/FrameView.h"
#include "tests/client/PictureCheck.h"

namespace client::testing {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (scripts/client-test runs this under Xvfb)";
        platform::Debug::SetEchoToStderr(false);
        std::string error;
        WindowOptions wo;
        wo.vsync = false;
        window_ = SdlWindow::Open(wo, error);
        ASSERT_TRUE(window_) << error;
    }
    std::unique_ptr<SdlWindow> window_;
};

// Draws `world` as it stands now (`view` is kept by the caller) and reads the picture back.
inline Picture DrawnPicture(SdlHost& host, const SdlWindow& window, platform::World& world,
                            platform::FrameView& view) {
    platform::FillFrameView(world, view);
    host.Draw(view);
    Picture p;
    p.width = window.drawableWidth();
    p.height = window.drawableHeight();
    p.rgba = host.Capture();
    host.Show();
    return p;
}

}  // namespace client::testing
