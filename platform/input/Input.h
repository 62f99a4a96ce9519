#pragma once
// Game-code entry to the current World's input, in both styles the game reads: touches
// (touchCount, GetTouch) and the mouse (button 0 is finger 0).
#include <vector>

#include "platform/input/InputSystem.h"

namespace platform {

class Input {
  public:
    static int touchCount();
    // Out of range: a touch with fingerId -1 in phase Canceled.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();

    // A widget is under the mouse (finger 0).
    static bool IsPointerOverUI();
    // Every widget under a screen point, topmost first.
    static std::vector<UiRaycastResult> RaycastUI(Vec2 screenPoint);
};

}  // namespace platform
