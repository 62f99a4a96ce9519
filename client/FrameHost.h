#pragma once
// The window side of each frame: takes the window's events (the finger, quit, resize, full screen,
// minimise and focus), draws the game's scene, takes the screenshots that are due and shows the
// frame. The frame loop (ClientApp) decides when the world steps.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientOptions.h"
#include "client/input/PointerInput.h"
#include "client/render/RectRenderer.h"
#include "client/render/SceneFrame.h"
#include "client/render/UiLayer.h"
#include "client/render/WorldRenderer.h"
#include "client/window/SdlWindow.h"

namespace platform {
class World;
}

namespace client {

class SdlAudio;

class FrameHost {
  public:
    FrameHost(SdlWindow& window, SdlAudio* audio, bool playerInput);
    // Makes the renderers; false with `error` set when the GL cannot.
    bool Init(std::string& error);

    // Handles the window's events. While the window is minimised it waits here (the game is
    // paused: no step, no sound) until it comes back or the player quits.
    void Poll(platform::World& world);
    bool quitRequested() const { return quit_; }

    // Draws the world and shows it; writes `screenshot` first when given.
    bool Present(platform::World& world, const std::string& screenshot, std::string& error);
    // Present in steps, for tests that read the picture: draw into the back buffer, read it
    // (RGBA rows top first, drawable size), show it.
    void Draw(platform::World& world);
    std::vector<unsigned char> Capture() const;
    void Show();

    const SceneFrame& frame() const { return frame_; }
    // Frames shown and their draw calls, for the figures a run prints.
    long presented() const { return presented_; }
    double drawCallsPerFrame() const { return presented_ ? static_cast<double>(drawCalls_) / presented_ : 0; }

  private:
    void HandleWindowEvent(platform::World& world, int event);
    void SetPaused(platform::World& world, bool paused);
    void LogHaptics();

    SdlWindow& window_;
    SdlAudio* audio_;
    bool playerInput_;
    PointerInput pointer_;
    WorldRenderer world3d_;
    RectRenderer rects_;
    std::unique_ptr<UiLayer> ui_;
    SceneFrame frame_;
    bool quit_ = false;
    bool paused_ = false;
    long presented_ = 0;
    long drawCalls_ = 0;
    int hapticsSeen_ = 0;
};

}  // namespace client
