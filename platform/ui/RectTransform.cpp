/*
 * Works out where widgets stand on the screen by folding layout frames from the outermost canvas
 * down to an object. LayoutFrame::Screen starts the fold and LayoutFrame::Child adds one level, so
 * rect, screenRect and reparenting share the same arithmetic. No frame is cached: a query climbs
 * the parent chain and reads anchors, pivots and scales afresh, so a changed field counts at the
 * next query.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Folds the frames from the outermost canvas down to `go`. Without a canvas the topmost object
// stands for the screen at scale 1.
LayoutFrame FrameOf(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &go; g; g = g->parent()) chain.push_back(g);
    const Canvas* root = nullptr;
    size_t rootAt = chain.size() - 1;
    // Runs on past the first canvas found, so the outermost one wins; a nested canvas is laid out
    // like an ordinary child.
    for (size_t i = 0; i < chain.size(); ++i)
        if (const auto* c = chain[i]->GetComponent<Canvas>()) {
            root = c;
            rootAt = i;
        }
    LayoutFrame f = LayoutFrame::Screen(root ? root->scaleFactor() : 1.f);
    // The root's own RectTransform is skipped because its frame is the screen. For Button under
    // Popup under Canvas, rootAt is 2, and Popup, then Button, are folded in.
    for (size_t i = rootAt; i-- > 0;) f = LayoutFrame::Child(f, *chain[i]);
    return f;
}
}  // namespace

bool Rect::Contains(Vec2 p) const {
    if (Empty()) return false;
    Vec2 hi = max();
    return p.x >= min.x && p.x <= hi.x && p.y >= min.y && p.y <= hi.y;
}

Rect Rect::Intersection(const Rect& other) const {
    Vec2 lo{std::max(min.x, other.min.x), std::max(min.y, other.min.y)};
    Vec2 hi{std::min(max().x, other.max().x), std::min(max().y, other.max().y)};
    // Rectangles that lie apart get size zero, not a negative one: x spans 0..10 and 20..30 yield
    // lo 20, hi 10 and width 0.
    return {lo, {std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y)}};
}

Vec3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition.x, anchoredPosition.y, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vec3 p) {
    anchoredPosition = {p.x, p.y};
    Vec3 local = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, p.z});
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition - Mul(sizeDelta, pivot);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before sizeDelta changes, since the corner is derived from it. With offsets -40 and 60
    // and pivot 0.5, a new minimum of 0 gives size 60 and position 30, so the maximum is still 60.
    Vec2 keep = offsetMax();
    sizeDelta = keep - v;
    anchoredPosition = v + Mul(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 keep = offsetMin();
    sizeDelta = v - keep;
    anchoredPosition = keep + Mul(sizeDelta, pivot);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::SetParentKeepingScreenRect(Transform* parent) {
    // Where the pivot stands and how many pixels the rectangle spans before its own scale.
    const GameObject* oldParent = gameObject().parent();
    // Measured before SetParent, because FrameOf reads the current parent chain.
    LayoutFrame from = oldParent ? FrameOf(*oldParent) : LayoutFrame::Screen(1);
    Vec2 fromMin = from.screen.min + Mul(from.screen.size, anchorMin);
    Vec2 fromSpan = from.screen.min + Mul(from.screen.size, anchorMax) - fromMin;
    Vec2 pivotAt = fromMin + Mul(fromSpan, pivot) + Mul(anchoredPosition, from.pixelsPerUnit);
    Vec2 pixels = fromSpan + Mul(sizeDelta, from.pixelsPerUnit);

    transform().SetParent(parent, false);

    LayoutFrame to = parent ? FrameOf(parent->gameObject()) : LayoutFrame::Screen(1);
    Vec2 toMin = to.screen.min + Mul(to.screen.size, anchorMin);
    Vec2 toSpan = to.screen.min + Mul(to.screen.size, anchorMax) - toMin;
    // A parent scaled to zero has no pixels per unit; the result is then 0 instead of a division
    // by zero. Otherwise 200 pixels at 4 pixels per unit become 50 units.
    auto per = [](Vec2 v, Vec2 k) { return Vec2{k.x != 0 ? v.x / k.x : 0, k.y != 0 ? v.y / k.y : 0}; };
    anchoredPosition = per(pivotAt - toMin - Mul(toSpan, pivot), to.pixelsPerUnit);
    sizeDelta = per(pixels - toSpan, to.pixelsPerUnit);
}

Rect RectTransform::rect() const {
    Vec2 size = FrameOf(gameObject()).localSize;
    return {Mul(size, pivot) * -1.f, size};
}

Rect RectTransform::screenRect() const {
    return FrameOf(gameObject()).screen;
}

Rect RectTransform::ScreenRectOf(const GameObject& go) {
    return FrameOf(go).screen;
}

LayoutFrame LayoutFrame::Screen(float scaleFactor) {
    LayoutFrame f;
    f.screen = {{0, 0},
                {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())}};
    // A zero, negative or non-finite factor falls back to 1, since localSize divides by it. At
    // 1.5, a screen 1080 pixels wide is 720 units.
    float s = scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.f;
    f.pixelsPerUnit = {s, s};
    f.localSize = f.screen.size * (1.f / s);
    return f;
}

LayoutFrame LayoutFrame::Child(const LayoutFrame& parent, const GameObject& child) {
    const auto* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    Vec2 k = parent.pixelsPerUnit;
    Vec2 aMin = parent.screen.min + Mul(parent.screen.size, rt->anchorMin);
    Vec2 aMax = parent.screen.min + Mul(parent.screen.size, rt->anchorMax);
    Vec2 span = aMax - aMin;
    Vec2 size = span + Mul(rt->sizeDelta, k);
    Vec2 pivotAt = aMin + Mul(span, rt->pivot) + Mul(rt->anchoredPosition, k);

    Vec3 s3 = child.transform().localScale();
    Vec2 s{s3.x, s3.y};
    // Corners relative to the pivot, then scaled about it (a negative scale mirrors the rectangle).
    Vec2 lo = Mul(Mul(size, rt->pivot) * -1.f, s);
    Vec2 hi = Mul(Mul(size, Vec2{1, 1} - rt->pivot), s);
    LayoutFrame f;
    // With size 100, pivot 0.25 and scale -1, lo is 25 and hi is -75, so the left edge must come
    // from the smaller one; the width stays 100.
    f.screen.min = pivotAt + Vec2{std::min(lo.x, hi.x), std::min(lo.y, hi.y)};
    f.screen.size = {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
    f.pixelsPerUnit = Mul(k, Vec2{std::fabs(s.x), std::fabs(s.y)});
    f.localSize = Mul(parent.localSize, rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
    return f;
}

}  // namespace platform
