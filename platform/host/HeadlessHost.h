#pragma once
// The host without a window: a fixed frame time (1/60 s) so runs replay exactly, input only from
// whoever queues it into the InputSystem (the bot, tests), sound to the recording backend.
//
// Pacing: with `realTime` on, Present waits until the frame's real duration has passed since the
// previous one, so the game plays at its natural speed; off, frames run as fast as the CPU allows.
// Frame views: off by default (the runner does not draw); turn `keepFrameView` on to have every
// frame filled (tests and tools snapshot `lastView()`).
#include <chrono>
#include <functional>

#include "platform/host/Host.h"

namespace platform {

class HeadlessHost : public Host {
  public:
    static constexpr double kFrameStep = 1.0 / 60;

    explicit HeadlessHost(bool realTime = false) : realTime_(realTime) {}

    void Poll(InputSystem& input, HostEvents& events) override;
    double FrameTime() override { return kFrameStep; }
    bool WantsFrameView() const override { return keepFrameView; }
    void Present(const FrameView& view) override;

    bool keepFrameView = false;
    // Called with each polled frame; a test may queue input or raise events here.
    std::function<void(InputSystem&, HostEvents&)> onPoll;
    // Set from anywhere (a signal handler): the next poll reports quit.
    void RequestQuit() { quitRequested_ = true; }

    long presented() const { return presented_; }
    // The last frame presented with a view; nullptr before the first.
    const FrameView* lastView() const { return lastView_; }

  private:
    bool realTime_;
    bool quitRequested_ = false;
    long presented_ = 0;
    const FrameView* lastView_ = nullptr;
    std::chrono::steady_clock::time_point frameStart_{};
};

}  // namespace platform
