/*
 * Turns queued finger events into one touch per finger per frame and sends pointer callbacks to
 * the objects under those fingers. Press, Move, Release and Cancel only append to a queue;
 * BeginFrame drains it into the touch list, then routes each touch. The touch and mouse-button
 * queries read that list, so they change once per BeginFrame and not when an event is queued.
 * Routing picks a target from the registered widget raycasters first and from a ray through the
 * main camera second. The raycaster list is static and shared by every InputSystem.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Camera.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// Sections: widget raycasters | feeding | touches | routing | cameras

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool Ends(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

enum class PointerCall { Enter, Exit, Down, Drag, Up, Click };

// Receivers of the calls in progress, innermost last: one buffer for every frame, and a callback
// that routes again only adds to its end.
std::vector<Ref<Component>>& ReceiverStack() {
    static std::vector<Ref<Component>> stack;
    return stack;
}

// Works from a snapshot of the target's components, because a callback may add or destroy some
// while the loop runs. Components added during the call are not visited.
void Call(const Ref<GameObject>& target, PointerCall what, const PointerEventData& e) {
    GameObject* go = target.Get();
    if (!go || !go->activeInHierarchy()) return;
    auto& receivers = ReceiverStack();
    const size_t base = receivers.size();
    for (auto& c : go->components())
        if (!c->isDestroyed()) receivers.emplace_back(c.get());
    const size_t end = receivers.size();
    // Cuts the stack back to its old size on every way out, including the early return in the
    // loop.
    struct Pop {
        std::vector<Ref<Component>>& stack;
        size_t base;
        ~Pop() { stack.resize(base); }
    } pop{receivers, base};
    // Indexes rather than iterators: a nested Call may grow the stack and move its storage.
    for (size_t i = base; i < end; ++i) {
        // Checked before each receiver, so a callback that destroys or deactivates the target
        // stops the remaining ones.
        if (!target || !target->activeInHierarchy()) return;
        Component* c = receivers[i].Get();
        if (!c) continue;
        switch (what) {
            case PointerCall::Enter:
                c->OnPointerEnter(e);
                break;
            case PointerCall::Exit:
                c->OnPointerExit(e);
                break;
            case PointerCall::Down:
                c->OnPointerDown(e);
                break;
            case PointerCall::Drag:
                c->OnDrag(e);
                break;
            case PointerCall::Up:
                c->OnPointerUp(e);
                break;
            case PointerCall::Click:
                c->OnPointerClick(e);
                break;
        }
    }
}

// ---------------------------------------------------------------- widget raycasters

struct Registered {
    int id;
    UiRaycaster fn;
};

// A function-local static exists from its first use, so raycasters can be added even during static
// initialization.
std::vector<Registered>& Raycasters() {
    static std::vector<Registered> list;
    return list;
}

}  // namespace

// Ids start at 1, so the 0 returned for an empty raycaster matches nothing when passed to Remove.
int UiRaycast::Add(UiRaycaster raycaster) {
    if (!raycaster) return 0;
    static int lastId = 0;
    Raycasters().push_back({++lastId, std::move(raycaster)});
    return lastId;
}

void UiRaycast::Remove(int id) {
    std::erase_if(Raycasters(), [id](const Registered& r) { return r.id == id; });
}

std::vector<UiRaycastResult> UiRaycast::RaycastAll(Vec2 screenPoint) {
    std::vector<UiRaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

void UiRaycast::RaycastAll(Vec2 screenPoint, std::vector<UiRaycastResult>& out) {
    out.clear();
    // A raycaster may register or remove others while it runs: the ones registered when the
    // raycast began run, from a copy kept on a stack that nested raycasts add to.
    static std::vector<UiRaycaster> running;
    const size_t base = running.size();
    for (auto& r : Raycasters()) running.push_back(r.fn);
    const size_t end = running.size();
    for (size_t i = base; i < end; ++i) {
        // Moved out of the buffer before the call, because a nested raycast may reallocate the
        // buffer while this function is still running.
        UiRaycaster fn = std::move(running[i]);
        fn(screenPoint, out);
    }
    running.resize(base);
    // Results without an object go first, so Pick can take the front entry without checking it.
    std::erase_if(out, [](const UiRaycastResult& r) { return !r.gameObject; });
    // Stable, without the scratch buffer std::stable_sort takes; the results are nearly sorted.
    for (size_t i = 1; i < out.size(); ++i) {
        // Insertion sort, highest sortingOrder first. Orders 5, 9a, 9b become 9a, 5, 9b and then
        // 9a, 9b, 5: the strict comparison keeps equal orders as the raycasters reported them.
        UiRaycastResult r = std::move(out[i]);
        size_t j = i;
        for (; j > 0 && out[j - 1].sortingOrder < r.sortingOrder; --j) out[j] = std::move(out[j - 1]);
        out[j] = std::move(r);
    }
}

// ---------------------------------------------------------------- feeding

void InputSystem::Queue(Kind kind, Vec2 position, int finger) {
    // Negative ids are refused, which keeps -1 free to mean "no touch" in GetTouch. onQueued hears
    // only of accepted events.
    if (finger < 0 || !Finite(position)) return;
    queue_.push_back({kind, finger, position});
    if (onQueued) onQueued(kind, position, finger);
}

void InputSystem::Press(Vec2 position, int fingerId) {
    Queue(Kind::Press, position, fingerId);
}
void InputSystem::Move(Vec2 position, int fingerId) {
    Queue(Kind::Move, position, fingerId);
}
void InputSystem::Release(Vec2 position, int fingerId) {
    Queue(Kind::Release, position, fingerId);
}
void InputSystem::Cancel(int fingerId) {
    Queue(Kind::Cancel, {}, fingerId);
}

// Collects the ids before cancelling, since Cancel appends to the queue being read. Fingers with
// events still queued count too: a press not yet processed shows as Began in the next frame and
// Canceled in the one after.
void InputSystem::CancelAll() {
    std::set<int> ids;
    for (auto& [id, f] : fingers_)
        if (f.down) ids.insert(id);
    for (auto& q : queue_) ids.insert(q.finger);
    for (int id : ids) Cancel(id);
}

// ---------------------------------------------------------------- touches

void InputSystem::BeginFrame() {
    // Runs even with routing off, because the touch and mouse queries depend on it.
    BuildTouches();
    if (!routePointerEvents || touches_.empty()) return;
    World::WalkScope walk(world_);
    routing_ = touches_;  // callbacks may feed more events; this frame routes these
    for (const Touch& t : routing_) Route(t);
}

// Gives each finger at most one phase per frame. Once a finger's phase is decided, its remaining
// events wait for the next frame, so a press and release queued together give Began now and Ended
// next frame, and game code sees both.
void InputSystem::BuildTouches() {
    // Touches that ended last frame are gone now.
    std::erase_if(fingers_, [](const auto& kv) { return !kv.second.down; });

    // This frame's touch per finger, by finger id (a handful: a vector kept from frame to frame).
    auto& frame = frame_;
    frame.clear();
    auto entry = [&](int id) -> FrameTouch* {
        for (auto& f : frame)
            if (f.touch.fingerId == id) return &f;
        return nullptr;
    };
    // Every finger still down gets a touch, Stationary unless an event below changes it.
    for (auto& [id, f] : fingers_) frame.push_back({{id, f.position, {}, TouchPhase::Stationary}});

    auto& later = later_;
    later.clear();
    for (const Queued& q : queue_) {
        FrameTouch* fit = entry(q.finger);
        if (fit && fit->decided) {
            // All later events of a decided finger follow it here, which keeps them in their
            // queued order.
            later.push_back(q);
            continue;
        }
        auto known = fingers_.find(q.finger);
        bool down = known != fingers_.end() && known->second.down;
        if (!down) {
            if (q.kind != Kind::Press) continue;  // nothing to move, release or cancel
            Finger& f = fingers_[q.finger];
            // A new order number for each press puts a finger that lifts and returns behind those
            // that stayed down.
            f = {nextOrder_++, q.position, true};
            FrameTouch began{{q.finger, q.position, {}, TouchPhase::Began}, true};
            if (fit)
                *fit = began;
            else
                frame.push_back(began);
            continue;
        }
        Finger& f = known->second;
        FrameTouch* fr = fit;
        if (!fr) {
            frame.push_back({{q.finger, f.position, {}, TouchPhase::Stationary}});
            fr = &frame.back();
        }
        bool moved = fr->touch.phase == TouchPhase::Moved;
        switch (q.kind) {
            case Kind::Move:
                // Several moves add up to one: from x = 10, moves to 14 and 20 leave a delta of 4
                // + 6 = 10.
                fr->touch.deltaPosition = fr->touch.deltaPosition + (q.position - f.position);
                fr->touch.position = f.position = q.position;
                fr->touch.phase = TouchPhase::Moved;
                break;
            case Kind::Press:
            case Kind::Release:
            case Kind::Cancel:
                fr->decided = true;
                if (moved) {
                    later.push_back(q);  // show the move this frame, the end in the next
                    break;
                }
                if (q.kind == Kind::Release) {
                    // A release away from the last position carries that final step as its own
                    // delta.
                    fr->touch.deltaPosition = q.position - f.position;
                    fr->touch.position = f.position = q.position;
                }
                fr->touch.phase = q.kind == Kind::Cancel ? TouchPhase::Canceled : TouchPhase::Ended;
                // The finger stays in the map until the next build, since its order is still
                // needed for the sort below.
                f.down = false;
                if (q.kind == Kind::Press) later.push_back(q);  // a second press: end, then begin again
                break;
        }
    }
    // Carried-over events now head the queue, ahead of whatever callbacks feed during routing.
    queue_.swap(later);  // both keep their buffers

    // Listed in the order the fingers went down (stable by finger id for equal orders).
    for (auto& f : frame) f.order = fingers_[f.touch.fingerId].order;
    std::sort(frame.begin(), frame.end(), [](const FrameTouch& a, const FrameTouch& b) {
        return a.order != b.order ? a.order < b.order : a.touch.fingerId < b.touch.fingerId;
    });
    touches_.clear();
    for (auto& f : frame) touches_.push_back(f.touch);

    for (const Touch& t : touches_)
        if (t.fingerId == 0) {
            // A frame without finger 0 leaves both values alone, so IsPointerOverUI() goes on
            // testing the last place it touched.
            mouse_ = t.position;
            hasPointer_ = true;
        }
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{-1, {}, {}, TouchPhase::Canceled};
    return touches_[static_cast<size_t>(index)];
}

// Already true in the frame the finger goes down, together with GetMouseButtonDown, and false in
// the frame it ends, when only GetMouseButtonUp is true.
bool InputSystem::GetMouseButton(int button) const {
    if (button != 0) return false;
    for (const Touch& t : touches_)
        if (t.fingerId == 0) return !Ends(t.phase);
    return false;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (button != 0) return false;
    for (const Touch& t : touches_)
        if (t.fingerId == 0) return t.phase == TouchPhase::Began;
    return false;
}

bool InputSystem::GetMouseButtonUp(int button) const {
    if (button != 0) return false;
    for (const Touch& t : touches_)
        if (t.fingerId == 0) return Ends(t.phase);
    return false;
}

bool InputSystem::IsPointerOverUI() const {
    if (!hasPointer_) return false;
    UiRaycast::RaycastAll(mouse_, widgets_);
    return !widgets_.empty();
}

// A finger that ended this frame is still listed and gets tested; an unknown id gives false.
bool InputSystem::IsPointerOverUI(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) {
            UiRaycast::RaycastAll(t.position, widgets_);
            return !widgets_.empty();
        }
    return false;
}

// ---------------------------------------------------------------- routing

PointerRaycast InputSystem::Pick(Vec2 screenPoint, Ref<GameObject>& receiver) const {
    // Any widget hit hides the scene behind it, even when its receiver is null. The receiver is
    // who gets the callbacks: for a widget it may differ from the object hit, for a collider it is
    // the same.
    PointerRaycast r;
    receiver.Reset();
    auto& widgets = widgets_;
    UiRaycast::RaycastAll(screenPoint, widgets);
    if (!widgets.empty()) {
        r.gameObject = widgets.front().gameObject;
        r.sortingOrder = widgets.front().sortingOrder;
        receiver = widgets.front().receiver();
        return r;
    }
    Camera* cam = mainCamera();
    if (!cam) return r;
    Ray ray = cam->ScreenPointToRay(screenPoint);
    // Only what the camera can show can be touched: limit the ray to the far clip plane.
    float along = Dot(ray.direction, cam->transform().forward());
    // The far plane limits depth, not length along the ray, so the depth between the planes is
    // divided by the ray's forward share. With planes at 0.3 and 1000 and a share of 0.5, the
    // reach is 999.7 / 0.5 = 1999.4. A ray with no forward share reaches nothing.
    float reach = along > 1e-6f ? (cam->farClipPlane - std::max(0.f, cam->nearClipPlane)) / along : 0;
    // A layer must be in both masks to receive pointer events.
    LayerMask mask{cam->cullingMask.value & pointerEventMask.value};
    auto hit = cam->gameObject().world().physics().Raycast(ray, std::max(0.f, reach), mask, true);
    if (!hit) return r;
    r.gameObject = hit->gameObject();
    r.collider = hit->collider;
    r.worldPosition = hit->point;
    r.worldNormal = hit->normal;
    r.distance = hit->distance;
    receiver = r.gameObject;
    return r;
}

PointerRaycast InputSystem::RaycastPointer(Vec2 screenPoint) const {
    Ref<GameObject> receiver;
    return Pick(screenPoint, receiver);
}

// Stores the new object before calling out, then sends Exit before Enter. Both calls see the new
// object in pointerEnter, which is null when the finger lifts.
void InputSystem::Hover(Pointer& p, const Ref<GameObject>& now, PointerEventData& e) {
    if (p.enter == now) return;
    Ref<GameObject> old = p.enter;
    p.enter = now;
    e.pointerEnter = now;
    if (old) Call(old, PointerCall::Exit, e);
    if (now) Call(now, PointerCall::Enter, e);
}

// Decides whether a held finger needs a hit test this frame. Hover listeners in the world, or a
// component on the pressed object that asks for held calls, make it necessary; without a world the
// answer is yes, to miss nothing.
bool InputSystem::HoldIsWatched(const Pointer& p) const {
    if (!world_ || world_->HasPointerHoverListeners()) return true;
    const GameObject* press = p.press.Get();
    if (!press) return false;
    for (auto& c : press->components())
        if (!c->isDestroyed() && (c->pointerCallbacks() & kCallsPointerHeld)) return true;
    return false;
}

// Sends one touch's callbacks: Enter then Down at the start, hover changes then Drag while held,
// Up then Click then Exit at the end. The object pressed at Began receives every Drag, Up and
// Click, wherever the finger goes.
void InputSystem::Route(const Touch& t) {
    if (t.phase == TouchPhase::Began) pointers_[t.fingerId] = Pointer{t.position, {}, {}, {}};
    auto it = pointers_.find(t.fingerId);
    if (it == pointers_.end()) return;  // went down before routing was switched on
    Ref<GameObject> under;
    const bool held = t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
    // A finger held on a soldier for a whole run: no callback would look at what it is over, so
    // the hit test (widgets, then a ray through the crowd) is left out and the hover stays put.
    const bool watched = !held || HoldIsWatched(it->second);
    // When the test is left out, the Drag event carries an empty pointerCurrentRaycast.
    PointerRaycast current = watched ? Pick(t.position, under) : PointerRaycast{};
    if (t.phase == TouchPhase::Began) {
        it->second.pressRaycast = current;
        it->second.press = under;
    }

    // Callbacks cannot reach pointers_, so a copy taken now stays the state to write back.
    Pointer p = it->second;
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.deltaPosition;
    e.pressPosition = p.pressPosition;
    e.pointerPressRaycast = p.pressRaycast;
    e.pointerCurrentRaycast = current;
    e.pointerPress = p.press;
    e.pointerEnter = p.enter;

    switch (t.phase) {
        case TouchPhase::Began:
            Hover(p, under, e);
            if (p.press) Call(p.press, PointerCall::Down, e);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (watched) Hover(p, under, e);
            if (p.press) Call(p.press, PointerCall::Drag, e);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (p.press) {
                Call(p.press, PointerCall::Up, e);
                // A click needs the finger to end over the receiver it pressed; sliding off first
                // or a Canceled touch gives only Up.
                if (t.phase == TouchPhase::Ended && under && under == p.press)
                    Call(p.press, PointerCall::Click, e);
            }
            Hover(p, Ref<GameObject>{}, e);
            pointers_.erase(t.fingerId);
            // Returns past the write-back below, which would put the erased pointer back.
            return;
    }
    pointers_[t.fingerId] = p;
}

// ---------------------------------------------------------------- cameras

void InputSystem::AddCamera(Camera& c) {
    // Appending keeps cameras in the order they were enabled, which decides between several tagged
    // as main.
    cameras_.emplace_back(&c);
}

// Also drops references whose camera no longer exists.
void InputSystem::RemoveCamera(Camera& c) {
    std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r || r.Get() == &c; });
}

// Walks the list on each call; Camera::main() keeps the result between changes.
Camera* InputSystem::mainCamera() const {
    for (auto& r : cameras_)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> InputSystem::cameras() const {
    std::vector<Camera*> out;
    for (auto& r : cameras_)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace platform
