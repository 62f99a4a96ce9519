#pragma once
// The rectangle of a widget, placed relative to its parent's rectangle.
//
// Screen space is in pixels with the origin at the bottom-left corner and y pointing up; a root
// Canvas covers the whole screen. Canvas units are the 720 x 1280 reference pixels (the Canvas
// scales them to the real screen). A widget is placed by its RectTransform alone: the object's
// Transform contributes its local scale (popups scale in and out) and the depth of
// anchoredPosition3D, never its x and y. Rotation is left to drawing and is ignored by hit tests.
//
// An object without a RectTransform inside a canvas stands for its parent's rectangle, so plain
// grouping objects do not disturb the layout below them.
#include "platform/engine/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class GameObject;
class Transform;

struct Rect {
    Vec2 min;
    Vec2 size;

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Edges count as inside; an empty rectangle contains nothing.
    bool Contains(Vec2 p) const;
    bool Empty() const { return !(size.x > 0 && size.y > 0); }
    Rect Intersection(const Rect& other) const;
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Pivot position relative to the anchors' reference point, in canvas units of the parent.
    Vec2 anchoredPosition{};
    // Size beyond the span of the anchors (the full size when both anchors coincide).
    Vec2 sizeDelta{100, 100};

    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 p);

    // Distances of the lower-left and upper-right corners from their anchors. Setting one keeps
    // the other corner where it is.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Anchors at the parent's corners with no offsets: the widget fills its parent.
    void Stretch();

    // Moves the widget under `parent` keeping where it stands and how large it looks on the
    // screen: anchoredPosition and sizeDelta are worked out again in the new parent's rectangle.
    // Anchors, pivot and the object's own scale stay as they are.
    void SetParentKeepingScreenRect(Transform* parent);

    // Own rectangle in own units, relative to the pivot (min is -size * pivot).
    Rect rect() const;
    // Rectangle on the screen, after the scales of the whole parent chain.
    Rect screenRect() const;
    static Rect ScreenRectOf(const GameObject& go);
};

// The placement of one object during a walk down a canvas: its rectangle on the screen, how many
// screen pixels one of its own units covers, and its size in its own units.
struct LayoutFrame {
    Rect screen;
    Vec2 pixelsPerUnit{1, 1};
    Vec2 localSize;

    // The whole screen, as a root canvas with the given scale factor sees it.
    static LayoutFrame Screen(float scaleFactor);
    // The frame of `child` (whose parent has frame `parent`).
    static LayoutFrame Child(const LayoutFrame& parent, const GameObject& child);
};

}  // namespace platform
