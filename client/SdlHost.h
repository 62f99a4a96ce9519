#pragma once
// The window host of the runtime (platform/host/Host.h): the window's events become the finger and
// the quit, pause and focus events; a frame lasts its real time (or the fixed step when the bot
// plays, so the bot's game is the headless game); a presented frame is drawn from the frame view,
// screenshots that are due are written, and the picture is shown. Sound goes to the SDL device.
//
// Pacing: the player's frames are fixed steps of 1/60 s that keep up with the wall clock (drawn
// when the game is not behind, at most at the game's target frame rate; the display's vsync
// may hold them too). The bot's frames keep real time like
// the headless host, or with --fast run as fast as they can and show a picture a few dozen times a
// wall-clock second (and whenever a screenshot is due), so drawing does not slow the game down.
//
// Minimised, the host reports the pause and then waits in the next Poll until the window is back
// (or the player quits): no step, no sound meanwhile.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientOptions.h"
#include "client/input/PointerInput.h"
#include "client/render/RectRenderer.h"
#include "client/render/SceneFrame.h"
#include "client/render/UiLayer.h"
#include "client/render/WorldRenderer.h"
#include "client/ui/draw/NoticeBanner.h"
#include "client/window/SdlWindow.h"
#include "platform/host/Host.h"

namespace platform {
class World;
}

namespace client {

class SdlAudio;

struct HostPacing {
    bool playerInput = true;  // the mouse and touch are the finger (off while the bot plays)
    bool fixedStep = false;   // frames of 1/60 s instead of real time
    bool realTime = true;     // with fixedStep: a frame lasts at least its step of wall-clock time
    bool everyFrame = true;   // off: a picture only a few dozen times a wall-clock second
    // With fixedStep and realTime: the steps keep up with the wall clock as a whole (a slow frame
    // is made up by steps that are not drawn; a stall beyond kLongestFrame is dropped). A person's
    // play: real time on fixed steps, so it replays headless step for step.
    bool catchUp = false;
};

class SdlHost : public platform::Host {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kFixedStep = 1.0 / 60;
    static constexpr double kLongestFrame = 0.1;  // a stall does not jump the game ahead

    SdlHost(SdlWindow& window, std::shared_ptr<SdlAudio> audio, HostPacing pacing);
    // Makes the renderers; false with `error` set when the GL cannot.
    bool Init(std::string& error);
    // The world the labels and the environment are read from (the frame view does not carry them).
    void Attach(platform::World* world) { world_ = world; }

    // The screenshots to take, in order; once the last is written the host asks to quit.
    void SetScreenshots(std::vector<Screenshot> shots) { shots_ = std::move(shots); }
    // Where the bot is, for screenshots at a phase ("merge": a while after the bot got there).
    void SetPhase(ShotMoment::Kind phase, double gameTime);
    // Shows a message for the player over the game (the damaged-progress notice) until it is
    // tapped away or its time is up.
    void ShowNotice(const std::string& title, const std::string& message);
    // Sees each frame's window events (pause, focus) as the world gets them: a recording keeps them.
    std::function<void(const platform::HostEvents&)> onEvents;
    const clientui::NoticeBanner& notice() const { return notice_; }

    void Poll(platform::InputSystem& input, platform::HostEvents& events) override;
    double FrameTime() override;
    bool WantsFrameView() const override;
    void Present(const platform::FrameView& view) override;
    std::shared_ptr<platform::AudioBackend> Audio() override;

    bool quitRequested() const { return quit_; }
    bool failed() const { return failed_; }
    const SceneFrame& frame() const { return frame_; }
    // Frames shown and their draw calls on average, for the figures a run prints.
    long presented() const { return presented_; }
    double drawCallsPerFrame() const { return presented_ ? static_cast<double>(drawCalls_) / presented_ : 0; }

    // The steps of Present, for tests and the benchmark that read the picture: draw into the back
    // buffer, read it (RGBA rows top first, drawable size), show it.
    void Draw(const platform::FrameView& view);
    std::vector<unsigned char> Capture() const;
    void Show();

  private:
    void HandleWindowEvent(int event, platform::InputSystem& input, platform::HostEvents& events);
    void LogHaptics();
    const Screenshot* DueShot(double gameTime) const;

    SdlWindow& window_;
    std::shared_ptr<SdlAudio> audio_;
    HostPacing pacing_;
    platform::World* world_ = nullptr;
    PointerInput pointer_;
    WorldRenderer world3d_;
    RectRenderer rects_;
    std::unique_ptr<UiLayer> ui_;
    SceneFrame frame_;
    clientui::NoticeBanner notice_;
    std::vector<Screenshot> shots_;
    size_t nextShot_ = 0;
    ShotMoment::Kind phase_ = ShotMoment::Kind::Seconds;
    double phaseStart_ = 0;
    double lastGameTime_ = 0;
    mutable bool wanted_ = true;  // what WantsFrameView answered for this frame
    bool quit_ = false;
    bool paused_ = false;
    bool failed_ = false;
    long presented_ = 0;
    long drawCalls_ = 0;
    int hapticsSeen_ = 0;
    Clock::time_point lastFrame_ = Clock::now();
    Clock::time_point frameStart_ = Clock::now();
    Clock::time_point lastShown_{};
    Clock::time_point due_{};  // catchUp: the wall time the steps so far stand for
};

}  // namespace client
