#pragma once
// Tells the support flyers whether the pointer is over a screen widget, so a tap meant for a
// button does not also count as a tap on a flyer behind it.
#include <vector>

#include "platform/input/UiRaycast.h"
#include "platform/math/Vec.h"

class MouseHoverUI {
  public:
    // A widget on the "UI" layer is under the current pointer position.
    static bool IsPointerOverUIElement();
    // The same for a given screen point.
    static bool IsPointerOverUIElement(platform::Vec2 screenPoint);
    // The same for widgets already found under the pointer.
    static bool IsPointerOverUIElement(const std::vector<platform::UiRaycastResult>& hits);
};
