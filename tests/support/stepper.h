#pragma once
// How tests run a world: whole frames of one length, as the headless runner does, and a finger
// whose press, move and release each take the frame that delivers them. Needs no test framework,
// so helpers that benchmarks share (a battle arena) use it too; tests/support/world_fixture.h is
// the fixture that owns its world.
#include <cmath>
#include <functional>

#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Vec.h"

namespace test_support {

// One physics step a frame: the headless runner's frame.
inline constexpr double kFixedFrame = platform::World::kFixedStep;
// A 60 Hz display's frame: physics steps fall on some frames and not others.
inline constexpr double kDisplayFrame = 1.0 / 60;

class Stepper {
  public:
    explicit Stepper(platform::World& world, double frame = kFixedFrame) : world_(&world), frame_(frame) {}

    platform::World& world() const { return *world_; }
    double frame() const { return frame_; }

    void Step(int frames = 1) const {
        for (int i = 0; i < frames; ++i) world_->Step(frame_);
    }
    // The whole frames nearest to `seconds`: 0.3 s is 15 frames of 0.02, whatever a float sum says.
    int FramesIn(double seconds) const { return static_cast<int>(seconds / frame_ + 0.5); }
    void StepSeconds(double seconds) const { Step(FramesIn(seconds)); }
    // The fewest whole frames that cover `seconds`: 0.06 s is two frames of 0.05.
    int FramesThrough(double seconds) const { return static_cast<int>(std::ceil((seconds - 1e-9) / frame_)); }
    void StepThrough(double seconds) const { Step(FramesThrough(seconds)); }
    // Steps a frame at a time until `done` holds after a frame, for at most `limit` seconds of frames:
    // the world time it first held, or -1.
    double StepUntil(const std::function<bool()>& done, double limit = 10) const {
        for (double t = 0; t < limit; t += frame_) {
            Step();
            if (done()) return world_->time();
        }
        return -1;
    }

    // A finger on the screen (pixels); each event is delivered by the frame it steps.
    void Press(platform::Vec2 at) const {
        world_->input().Press(at);
        Step();
    }
    void Move(platform::Vec2 at) const {
        world_->input().Move(at);
        Step();
    }
    void Release(platform::Vec2 at) const {
        world_->input().Release(at);
        Step();
    }

  private:
    platform::World* world_;
    double frame_;
};

}  // namespace test_support
