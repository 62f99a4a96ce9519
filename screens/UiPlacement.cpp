/*
 * Converts between a widget's anchored position and screen pixels. FrameOf builds the layout
 * rectangle from the root canvas down, AnchorPoint finds where a zero anchoredPosition would put
 * the pivot, and the public functions add or remove the scaled offset from there. MoveTo chains
 * both directions, so the two widgets may have different parents.
 */
#include "screens/UiPlacement.h"

#include <vector>

#include "platform/ui/Canvas.h"

using platform::GameObject;
using platform::LayoutFrame;
using platform::RectTransform;
using platform::Vec2;

namespace {

LayoutFrame FrameOf(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &go; g; g = g->parent()) chain.push_back(g);
    const platform::Canvas* root = nullptr;
    // Without a canvas the topmost ancestor takes the whole screen at scale 1. The chain always
    // holds at least the object itself, so this cannot underflow.
    size_t rootAt = chain.size() - 1;
    // There is no early exit, so the outermost canvas wins over nested ones.
    for (size_t i = 0; i < chain.size(); ++i)
        if (const auto* c = chain[i]->GetComponent<platform::Canvas>()) {
            root = c;
            rootAt = i;
        }
    LayoutFrame f = LayoutFrame::Screen(root ? root->scaleFactor() : 1.f);
    for (size_t i = rootAt; i-- > 0;) f = LayoutFrame::Child(f, *chain[i]);
    return f;
}

LayoutFrame ParentFrame(const GameObject& go) {
    return go.parent() ? FrameOf(*go.parent()) : LayoutFrame::Screen(1.f);
}

// Screen point of the anchors' reference point (where anchoredPosition 0 puts the pivot).
Vec2 AnchorPoint(const RectTransform& rt, const LayoutFrame& parent) {
    Vec2 aMin = parent.screen.min +
                Vec2{parent.screen.size.x * rt.anchorMin.x, parent.screen.size.y * rt.anchorMin.y};
    Vec2 aMax = parent.screen.min +
                Vec2{parent.screen.size.x * rt.anchorMax.x, parent.screen.size.y * rt.anchorMax.y};
    // Anchors at 0 and 1 across a parent 1000 pixels wide, with pivot 0.5, give 500 from its left
    // edge.
    Vec2 span = aMax - aMin;
    return aMin + Vec2{span.x * rt.pivot.x, span.y * rt.pivot.y};
}

}  // namespace

namespace UiPlacement {

Vec2 PivotOnScreen(const GameObject& go) {
    const auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return FrameOf(go).screen.center();
    LayoutFrame parent = ParentFrame(go);
    Vec2 k = parent.pixelsPerUnit;
    return AnchorPoint(*rt, parent) + Vec2{rt->anchoredPosition.x * k.x, rt->anchoredPosition.y * k.y};
}

Vec2 AnchoredPositionAt(const RectTransform& rt, Vec2 screenPoint) {
    LayoutFrame parent = ParentFrame(rt.gameObject());
    Vec2 k = parent.pixelsPerUnit;
    // The inverse of PivotOnScreen: 100 pixels from the anchor point at 2 pixels per unit gives an
    // anchoredPosition of 50.
    Vec2 d = screenPoint - AnchorPoint(rt, parent);
    // A parent scaled to nothing leaves the widget where it is.
    return {k.x != 0 ? d.x / k.x : rt.anchoredPosition.x, k.y != 0 ? d.y / k.y : rt.anchoredPosition.y};
}

void MoveTo(GameObject& go, const GameObject& target) {
    if (auto* rt = go.GetComponent<RectTransform>())
        rt->anchoredPosition = AnchoredPositionAt(*rt, PivotOnScreen(target));
}

}  // namespace UiPlacement
