#pragma once
// Canvas: the root of a tree of widgets, drawn over the 3D view. A root canvas covers the screen
// and scales the reference layout (720 x 1280) to the real screen size; a disabled canvas hides
// and blocks everything below it. Canvases with a higher sortingOrder lie on top.
//
// CanvasGroup: fades, locks or lets taps through a whole subtree at once.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/math/Vec.h"

namespace platform {

class GameObject;

class Canvas : public Component {
  public:
    int sortingOrder = 0;
    // A nested canvas uses its own sortingOrder only when this is set; otherwise it sorts with its root.
    bool overrideSorting = false;
    // When false, one canvas unit is one screen pixel.
    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{720, 1280};
    // 0 scales by the width ratio, 1 by the height ratio, values between blend the two.
    float matchWidthOrHeight = 0;

    bool isRootCanvas() const;
    // The outermost canvas above (or at) this one.
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit, from the root canvas and the current screen size.
    float scaleFactor() const;
    // The order this canvas's widgets sort by.
    int renderOrder() const;

    // The nearest canvas at or above `go`, or nullptr.
    static Canvas* Of(const GameObject& go);
    // Every canvas that woke and is not destroyed yet, of any world, in waking order: the widget
    // hit test starts from these instead of walking every object of the world.
    static const std::vector<Ref<Canvas>>& Woken();

    void Awake() override;
    void OnDestroy() override;
};

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    // Off: buttons, toggles and the like below cannot be pressed.
    bool interactable = true;
    // Off: taps pass through the subtree to whatever lies below.
    bool blocksRaycasts = true;
    // On: the groups above this one have no effect on its subtree.
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups at and above `go`.
    static float AlphaOf(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool BlocksRaycasts(const GameObject& go);
};

}  // namespace platform
