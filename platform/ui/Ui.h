#pragma once
// Reaching widgets the way a player does. Tests, the bot and the window client all name widgets by
// their object path from a scene root ("Canvas/Popup_Victory/ButtonClaim") and tap them through
// the same hit test, so a hidden, locked or covered button behaves alike for all three.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Graphic;

namespace Ui {

// The layer widgets live on.
int Layer();

// Creates an object on the UI layer with a RectTransform.
GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

// The object at `path` from a root of any loaded scene, active or not (so tests can look at hidden
// popups); nullptr when nothing is there.
GameObject* Find(std::string_view path);
template <class T>
T* Find(std::string_view path) {
    GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}
// "Root/Child/Grandchild" of an object.
std::string PathOf(const GameObject& go);

// Active in the hierarchy, under a canvas, and no canvas on the way up is disabled.
bool IsShown(const GameObject& go);

enum class ClickResult {
    Pressed,
    NotFound,         // no object at the path
    NotClickable,     // no control on the object, or one that ignores taps (a slider)
    Hidden,           // not shown, or entirely off the screen
    NotInteractable,  // control or an enclosing CanvasGroup switched off
    Blocked,          // another widget takes the tap at the control's centre
};
const char* ToString(ClickResult r);

// Taps the visible centre of the control at `path` like a finger: the tap reaches the control only
// if the hit test finds it (or a child of it) on top there.
ClickResult TryClick(std::string_view path);
inline bool Click(std::string_view path) {
    return TryClick(path) == ClickResult::Pressed;
}

// A graphic as drawn: its rectangle on the screen, the sort order of its canvas and the combined
// alpha of its CanvasGroups. Pointers are valid until objects are destroyed.
struct WidgetHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Rect screenRect;
    int sortingOrder = 0;
    int layer = 0;
    float alpha = 1;
};

// Every shown graphic in drawing order (back to front): canvases by sortingOrder, then tree order.
std::vector<WidgetHit> VisibleGraphics();
// The same into `out` (cleared first), reusing its buffer.
void VisibleGraphics(std::vector<WidgetHit>& out);

// The raycast targets under a screen point, topmost first. Skips graphics that are hidden,
// disabled, not raycast targets, or under a CanvasGroup that lets taps through.
std::vector<WidgetHit> WidgetsUnder(Vec2 screenPoint);
// Every raycast target, topmost first, into `out` (cleared first): one walk of the widgets for hit
// tests at many points (TopAt) while nothing changes.
void TapTargets(std::vector<WidgetHit>& out);
// What WidgetsUnder(screenPoint).front() would be, from TapTargets' list; nullptr for nothing.
const WidgetHit* TopAt(const std::vector<WidgetHit>& targets, Vec2 screenPoint);

// The object that receives a tap on `hit`: the nearest object at or above it with an enabled
// control, or nullptr (the tap then goes to the hit object itself).
GameObject* TapReceiver(const GameObject& hit);

// Lets pointer routing (platform/input) see widgets through WidgetsUnder and TapReceiver. Idempotent;
// every Canvas calls it when it wakes, so a scene with widgets is always registered.
void RegisterWithInput();

}  // namespace Ui
}  // namespace platform
