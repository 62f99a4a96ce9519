/*
 * Forwards static input queries to the InputSystem of whichever World is current at the moment of
 * the call. Nothing is cached here, so after a change of World the next query already reads the
 * new one.
 */
#include "platform/input/Input.h"

#include "platform/engine/World.h"

namespace platform {
namespace {
InputSystem& Current() {
    return World::Current().input();
}
}  // namespace

int Input::touchCount() {
    return Current().touchCount();
}
Touch Input::GetTouch(int index) {
    return Current().GetTouch(index);
}
const std::vector<Touch>& Input::touches() {
    return Current().touches();
}
bool Input::GetMouseButton(int button) {
    return Current().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Current().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Current().GetMouseButtonUp(button);
}
Vec3 Input::mousePosition() {
    return Current().mousePosition();
}
bool Input::IsPointerOverUI() {
    return Current().IsPointerOverUI();
}
// Asks the raycaster list directly, since it belongs to no World.
std::vector<UiRaycastResult> Input::RaycastUI(Vec2 screenPoint) {
    return UiRaycast::RaycastAll(screenPoint);
}

}  // namespace platform
