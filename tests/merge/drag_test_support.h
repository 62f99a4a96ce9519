#pragma once
// A finger for the drag tests: presses, moves and releases go through the input layer and the main
// camera, so units are carried exactly as a player's finger carries them.
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/InputSystem.h"
#include "tests/support/stepper.h"

namespace drag_test {

constexpr double kFrame = test_support::kFixedFrame;

// Above and behind the player's grid, looking down on it.
inline platform::Camera* MakeCamera() {
    platform::GameObject* go = platform::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 12, -4});
    go->transform().SetEulerAngles({60, 0, 0});
    return go->AddComponent<platform::Camera>();
}

class Finger {
  public:
    // Where on a unit the finger takes hold: on its body, just above its feet.
    static constexpr float kGrab = 0.3f;

    Finger(platform::World& world, platform::Camera& camera) : frames_(world, kFrame), camera_(camera) {}

    platform::Vec2 ScreenOf(platform::Vec3 world) const {
        platform::Vec3 s = camera_.WorldToScreenPoint(world + platform::Vec3{0, kGrab, 0});
        return {s.x, s.y};
    }
    void Press(platform::Vec3 at) { frames_.Press(ScreenOf(at)); }
    void MoveTo(platform::Vec3 at) { frames_.Move(ScreenOf(at)); }
    void Release(platform::Vec3 at) { frames_.Release(ScreenOf(at)); }
    // Takes what stands at `from`, carries it to `to`, lets go and lets the drop settle.
    void Carry(platform::Vec3 from, platform::Vec3 to) {
        Press(from);
        MoveTo(to);
        Release(to);
        Frames(10);
    }
    void Frames(int n) { frames_.Step(n); }

  private:
    test_support::Stepper frames_;
    platform::Camera& camera_;
};

}  // namespace drag_test
