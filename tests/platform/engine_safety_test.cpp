// Faults the engine once had, each reproduced as it was found.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

class FixedCounter : public Component {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST(EngineSafetyTest, ObjectsWithoutAWorldAreAClearErrorNotAHiddenFallback) {
    ASSERT_FALSE(World::HasCurrent());
    EXPECT_THROW(GameObject::Create("early"), std::logic_error);
    EXPECT_THROW(Time::time(), std::logic_error);
    {
        World world;
        EXPECT_NE(GameObject::Create("fine"), nullptr);
    }
    EXPECT_FALSE(World::HasCurrent());
}

TEST(EngineSafetyTest, AStalledFrameRunsAtMostTheCapOfFixedStepsAndCountsTheRest) {
    World world;
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    world.Step(World::kFixedStep);  // Start
    counter->steps = 0;
    world.Step(10.0);
    EXPECT_EQ(counter->steps, World::kDefaultMaxFixedSteps);
    EXPECT_NEAR(world.droppedFixedTime(), 10.0 - World::kDefaultMaxFixedSteps * World::kFixedStep, 1e-6);
    EXPECT_NEAR(world.time(), 10.0 + World::kFixedStep, 1e-9) << "game time itself is not dropped";

    counter->steps = 0;
    const double dropped = world.droppedFixedTime();
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(counter->steps, 50) << "normal frames afterwards keep fifty steps a second";
    EXPECT_EQ(world.droppedFixedTime(), dropped);
}

}  // namespace
