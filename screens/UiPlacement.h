#pragma once
// Placing widgets on the screen. A widget's place is its RectTransform (its Transform's x and y do
// not count), so "move to where that other widget is" means: put the pivot on the other pivot's
// screen point.
#include "platform/engine/GameObject.h"
#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

namespace UiPlacement {

// Screen point of the pivot of `go` (the centre of the rectangle it stands for when it has no
// RectTransform of its own).
platform::Vec2 PivotOnScreen(const platform::GameObject& go);

// The anchoredPosition that puts the pivot of `rt` on `screenPoint`.
platform::Vec2 AnchoredPositionAt(const platform::RectTransform& rt, platform::Vec2 screenPoint);

// Moves `go` so that its pivot lies on the pivot of `target`. Nothing when `go` has no RectTransform.
void MoveTo(platform::GameObject& go, const platform::GameObject& target);

}  // namespace UiPlacement
