/*
 * Turns the bot's choices into presses, moves and releases on the input layer, and finds screen
 * points where a tap will land. The finger remembers whether it is down and where, so MoveTo and
 * Up do nothing until Down has been called. The point finders send no input: callers hand their
 * result to the finger.
 */
#include "app/Finger.h"

#include "platform/input/Camera.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

using platform::Vec2;

namespace app {

void Finger::Down(Vec2 p) {
    input_.Press(p);
    down_ = true;
    position_ = p;
}

void Finger::MoveTo(Vec2 p) {
    if (!down_) return;
    input_.Move(p);
    position_ = p;
}

void Finger::Up() {
    if (!down_) return;
    input_.Release(position_);
    down_ = false;
}

void Finger::Tap(Vec2 p) {
    // Ends a held press first, so the queued press and release form a pair of their own.
    Up();
    input_.Press(p);
    input_.Release(p);
    position_ = p;
}

platform::Rect ScreenRect() {
    return platform::LayoutFrame::Screen(1).screen;
}

// Edges count as inside: on a screen 1080 wide starting at 0, a margin of 60 accepts x from 60 to
// 1020.
bool OnScreen(Vec2 p, float margin) {
    const platform::Rect s = ScreenRect();
    return p.x >= s.min.x + margin && p.y >= s.min.y + margin && p.x <= s.max().x - margin &&
           p.y <= s.max().y - margin;
}

std::optional<Vec2> TapPointOf(const platform::GameObject* control) {
    if (!control || !platform::Ui::IsShown(*control)) return std::nullopt;
    bool pressable = false;
    for (auto* s : control->GetComponents<platform::Selectable>()) pressable = pressable || s->IsPressable();
    if (!pressable) return std::nullopt;
    // Clipping comes before the spots are chosen: a control spanning x -100 to 100 becomes 0 to
    // 100 and is first tried at 50.
    const platform::Rect r = platform::RectTransform::ScreenRectOf(*control).Intersection(ScreenRect());
    if (r.Empty()) return std::nullopt;
    // The centre first; then inner points, in case a corner of something else covers the centre.
    static constexpr float kSpots[][2] = {{0.5f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f},
                                          {0.5f, 0.3f}, {0.5f, 0.7f}, {0.2f, 0.2f},
                                          {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};
    static std::vector<platform::Ui::WidgetHit> targets;  // one walk of the widgets for all spots
    platform::Ui::TapTargets(targets);
    for (const auto& s : kSpots) {
        const Vec2 p{r.min.x + r.size.x * s[0], r.min.y + r.size.y * s[1]};
        const platform::Ui::WidgetHit* top = platform::Ui::TopAt(targets, p);
        // The topmost widget need not be the control itself; what counts is which object would
        // receive the tap.
        if (top && top->gameObject && platform::Ui::TapReceiver(*top->gameObject) == control) return p;
    }
    return std::nullopt;
}

std::optional<Vec2> ScreenPointOf(const platform::Camera& camera, platform::Vec3 world) {
    const platform::Vec3 s = camera.WorldToScreenPoint(world);
    // The negated comparison also refuses a NaN depth.
    if (!(s.z > camera.nearClipPlane)) return std::nullopt;
    const Vec2 p{s.x, s.y};
    if (!OnScreen(p)) return std::nullopt;
    return p;
}

}  // namespace app
