#pragma once
// The widget hit test that pointer routing asks before the 3D scene. Input knows no widget types:
// the widget layer registers a raycaster here, a function that appends the widgets under a screen
// point, topmost first. Raycasters are process-wide (widgets are found through the current World).
//
// Routing uses the topmost result of all raycasters (highest sortingOrder; within one order, the
// raycaster's own order): pointer events go to its `handler`, or to the widget itself when no
// handler is given, and a press that finds any widget never reaches the colliders behind it.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/math/Vec.h"

namespace platform {

struct UiRaycastResult {
    Ref<GameObject> gameObject;  // the widget under the point
    Ref<GameObject> handler;     // receives the pointer events; empty means gameObject
    int sortingOrder = 0;
    int layer = 0;

    GameObject* receiver() const { return handler ? handler.Get() : gameObject.Get(); }
};

// Screen points are pixels with the origin at the bottom-left corner, y up.
using UiRaycaster = std::function<void(Vec2 screenPoint, std::vector<UiRaycastResult>& out)>;

class UiRaycast {
  public:
    // Returns an id for Remove; 0 (and no registration) for an empty function.
    static int Add(UiRaycaster raycaster);
    static void Remove(int id);
    // Every widget under the point from every raycaster, topmost first; results whose widget is
    // already gone are left out.
    static std::vector<UiRaycastResult> RaycastAll(Vec2 screenPoint);
    // The same into `out` (cleared first), reusing its buffer.
    static void RaycastAll(Vec2 screenPoint, std::vector<UiRaycastResult>& out);
};

}  // namespace platform
