#pragma once
// The bot's one finger: everything it does to the game goes through the input layer as presses,
// moves and releases at screen points (pixels, origin bottom-left), like a player's finger.
// The helpers here only look at the scene to find where to put the finger.
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class Camera;
}

namespace app {

class Finger {
  public:
    explicit Finger(platform::InputSystem& input) : input_(input) {}

    void Down(platform::Vec2 p);
    void MoveTo(platform::Vec2 p);
    void Up();
    // Press and release queued together: the game sees Began, then Ended on the next frame.
    void Tap(platform::Vec2 p);

    bool isDown() const { return down_; }
    platform::Vec2 position() const { return position_; }

  private:
    platform::InputSystem& input_;
    bool down_ = false;
    platform::Vec2 position_{};
};

// The whole screen in pixels.
platform::Rect ScreenRect();
bool OnScreen(platform::Vec2 p, float margin = 0);

// Where a tap reaches `control` (its object must carry an enabled button, toggle or other
// selectable): shown, interactable, and the hit test must find it on top there. Its visible centre
// first, then other points of its rectangle. Nothing when no point of it can be reached.
std::optional<platform::Vec2> TapPointOf(const platform::GameObject* control);

// A world point on the screen; nothing when it is behind the camera or off the screen.
std::optional<platform::Vec2> ScreenPointOf(const platform::Camera& camera, platform::Vec3 world);

}  // namespace app
