#pragma once
// The fixture of every test that builds objects in a world and steps it: the world is made before
// anything the test adds and outlives all of it, and it is current for the whole test. The frame
// length is the one knob the tests differ in (see stepper.h).
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/World.h"
#include "tests/support/stepper.h"

namespace test_support {

class WorldTest : public ::testing::Test {
  protected:
    explicit WorldTest(double frame = kFixedFrame) : stepper(world, frame) {}

    void Step(int frames = 1) { stepper.Step(frames); }
    void StepSeconds(double seconds) { stepper.StepSeconds(seconds); }
    void StepThrough(double seconds) { stepper.StepThrough(seconds); }
    double StepUntil(const std::function<bool()>& done, double limit = 10) {
        return stepper.StepUntil(done, limit);
    }

    platform::World world;
    const Stepper stepper;
};

}  // namespace test_support
