/*
 * Answers whether a UI widget lies under a point. Each overload feeds the next: pointer to screen
 * point, point to raycast hits, hits to a layer test.
 */
#include "merge/MouseHoverUI.h"

#include <algorithm>

#include "platform/engine/Layers.h"
#include "platform/input/Input.h"

bool MouseHoverUI::IsPointerOverUIElement() {
    platform::Vec3 pointer = platform::Input::mousePosition();
    return IsPointerOverUIElement(platform::Vec2{pointer.x, pointer.y});
}

bool MouseHoverUI::IsPointerOverUIElement(platform::Vec2 screenPoint) {
    return IsPointerOverUIElement(platform::Input::RaycastUI(screenPoint));
}

bool MouseHoverUI::IsPointerOverUIElement(const std::vector<platform::UiRaycastResult>& hits) {
    // Looked up once, on the first call; being static, the lambda needs no capture.
    static const int uiLayer = platform::LayerMask::NameToLayer("UI");
    return std::any_of(hits.begin(), hits.end(),
                       [](const platform::UiRaycastResult& hit) { return hit.layer == uiLayer; });
}
