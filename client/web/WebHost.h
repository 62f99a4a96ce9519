#pragma once
// The browser host of the runtime (platform/host/Host.h): the canvas's mouse and touch events
// become the finger, the page's visibility and focus become pause and focus, a frame lasts its
// real time (clamped like the window's), and a presented frame is drawn into the WebGL2 canvas with
// the window client's renderers. Sound goes to Web Audio once the page has had its first tap;
// HTTP goes through fetch.
//
// The browser calls us: events arrive between frames and are queued until the next Poll; a frame
// is one animation-frame callback (main.cpp), so nothing here may block.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/input/PointerInput.h"
#include "client/render/RectRenderer.h"
#include "client/render/SceneFrame.h"
#include "client/render/UiLayer.h"
#include "client/render/WorldRenderer.h"
#include "platform/host/Host.h"

namespace platform {
class World;
}

namespace client {

class WebAudio;
class FetchHttpClient;

class WebHost : public platform::Host {
  public:
    static constexpr double kLongestFrame = 0.1;  // a stall (a hidden tab) does not jump the game ahead

    explicit WebHost(std::string canvas = "#canvas");
    // Multisampled edges (before Init); a software renderer draws much faster without.
    bool antialias = true;
    ~WebHost() override;
    // Makes the WebGL2 context and the renderers and starts listening to the page; false with
    // `error` set when the browser has no WebGL2.
    bool Init(std::string& error);
    void Attach(platform::World* world) { world_ = world; }

    void Poll(platform::InputSystem& input, platform::HostEvents& events) override;
    double FrameTime() override;
    void Present(const platform::FrameView& view) override;
    std::shared_ptr<platform::AudioBackend> Audio() override;
    std::shared_ptr<platform::HttpClient> Http() override;

    // Frames per second over the last second of wall-clock time, and frames shown in all.
    double fps() const { return fps_; }
    // Milliseconds per frame over the same second: the game's step (poll to present, the frame
    // view included) and the drawing calls.
    double gameMs() const { return gameMs_; }
    double drawMs() const { return drawMs_; }
    long presented() const { return presented_; }

    // What the page's event handlers queue (CSS pixels from the canvas's top-left corner).
    struct PointerEvent {
        enum class Kind { Press, Move, Release, Cancel } kind;
        PointerInput::Source source;
        int64_t id;
        platform::Vec2 point;
    };
    void Queue(const PointerEvent& e) { pending_.push_back(e); }
    void QueuePause(bool paused);
    void QueueFocus(bool focused) { focus_ = focused; }
    // The first tap or key: the browser now lets the page make sound.
    void UserGesture();
    // Run when the page is hidden: a hidden page gets no more animation frames, so the frame that
    // tells the game about the pause (and flushes the store) has to run from here.
    std::function<void()> onHidden;

  private:
    void Resize();

    std::string canvas_;
    platform::World* world_ = nullptr;
    int context_ = 0;
    PointerInput pointer_;
    WorldRenderer world3d_;
    RectRenderer rects_;
    std::unique_ptr<UiLayer> ui_;
    SceneFrame frame_;
    std::vector<PointerEvent> pending_;
    std::optional<bool> pause_, focus_;
    bool paused_ = false;
    std::shared_ptr<WebAudio> audio_;
    std::shared_ptr<FetchHttpClient> http_;
    double cssWidth_ = 1, cssHeight_ = 1;
    int drawWidth_ = 1, drawHeight_ = 1;
    double lastFrame_ = 0;
    double fpsStart_ = 0;
    long fpsFrames_ = 0;
    double fps_ = 0;
    double pollAt_ = 0;
    double gameSum_ = 0, drawSum_ = 0;
    double gameMs_ = 0, drawMs_ = 0;
    long presented_ = 0;
};

}  // namespace client
