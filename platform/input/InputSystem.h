#pragma once
// Touches and pointer routing of one World.
//
// Screen space: pixels with the origin at the bottom-left corner and y up (the portrait reference
// screen is 720 x 1280), the same space as the widget layer.
//
// Feeding. Front ends, the bot and tests queue finger events at any time (Press, Move, Release,
// Cancel; finger 0 by default). BeginFrame, at the start of each frame, turns the queue into this
// frame's touches. A frame shows each finger in one phase:
//   Began        the press (its moves wait for the next frame, so a press is never lost)
//   Moved        one or more moves, deltaPosition summed
//   Stationary   down, no event this frame
//   Ended        the release (it waits a frame when the finger also moved this frame)
//   Canceled     the cancel, likewise
// A tap queued within one frame therefore shows as Began, then Ended in the next frame. Events for
// a finger that is not down (a move or release without press) are dropped; a press on a finger
// that is down first ends the old touch. Finger 0 also acts as the mouse (button 0).
//
// Pointer routing, per touch, after the touches are built:
//   press    the widget hit test (UiRaycast.h) goes first; if no widget is under the finger, a ray
//            from Camera::main() through the finger picks the nearest collider (triggers included;
//            layers in the camera's cullingMask and pointerEventMask; within the camera's clip
//            range). That object gets OnPointerEnter and OnPointerDown.
//   held     OnDrag to the pressed object every frame while the finger is down, moved or not;
//            Enter / Exit follow the object under the finger. The finger is hit-tested on these
//            frames only while a callback could hear of it: some component in the world overrides
//            OnPointerEnter / OnPointerExit, or one on the pressed object overrides OnDrag,
//            OnPointerUp or OnPointerClick without the promise that it leaves pointerCurrentRaycast
//            and pointerEnter unread (Component.h, PointerTargetUnread). Otherwise the drag goes
//            out with an empty pointerCurrentRaycast and pointerEnter as last hit-tested.
//   release  OnPointerUp to the pressed object; OnPointerClick too when the release (not a
//            cancel) is over that same object; then OnPointerExit.
// Pointer events go to every component of the object, disabled ones included (components check
// their own switch), and only while the object is active in the hierarchy. Callbacks may destroy
// or move anything; each call first checks that its receiver still exists.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/input/UiRaycast.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collider.h"

namespace platform {

class Camera;
class Collider;
class GameObject;
class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

// What a pointer met: a widget (collider empty, no world position) or a collider.
struct PointerRaycast {
    Ref<GameObject> gameObject;
    Ref<Collider> collider;
    Vec3 worldPosition{};
    Vec3 worldNormal{};
    float distance = 0;
    int sortingOrder = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;  // the finger
    int button = 0;     // 0: the primary button, which every finger is
    Vec2 position{};
    Vec2 delta{};  // since the previous frame
    Vec2 pressPosition{};
    PointerRaycast pointerPressRaycast;    // what the press met
    PointerRaycast pointerCurrentRaycast;  // what is under the pointer now
    Ref<GameObject> pointerPress;          // the object that got OnPointerDown
    Ref<GameObject> pointerEnter;          // the object under the pointer
};

class InputSystem {
  public:
    // `world` (the owner) marks pointer routing as an engine walk; see World::DestroyImmediate.
    explicit InputSystem(World* world = nullptr) : world_(world) {}
    ~InputSystem() = default;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // --- feeding; negative finger ids and non-finite positions are ignored
    void Press(Vec2 position, int fingerId = 0);
    void Move(Vec2 position, int fingerId = 0);
    void Release(Vec2 position, int fingerId = 0);
    void Cancel(int fingerId = 0);
    // Cancels every finger that is down or about to be (focus loss, pause).
    void CancelAll();

    // Turns queued events into this frame's touches and routes pointer events.
    void BeginFrame();

    // --- this frame
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Out of range: a touch with fingerId -1 in phase Canceled.
    Touch GetTouch(int index) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Finger 0's last position (z is 0); it stays after the release.
    Vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }

    // A widget is under the mouse (finger 0's last position); false before the first press.
    bool IsPointerOverUI() const;
    // A widget is under that finger, which is down this frame.
    bool IsPointerOverUI(int fingerId) const;

    // Sees every event as it is accepted into the queue (a replay recorder); empty for none.
    enum class Kind : uint8_t { Press, Move, Release, Cancel };
    std::function<void(Kind, Vec2, int)> onQueued;

    // --- routing
    bool routePointerEvents = true;
    LayerMask pointerEventMask = LayerMask::All();
    // What a press at `screenPoint` would meet, widgets first.
    PointerRaycast RaycastPointer(Vec2 screenPoint) const;

    // --- cameras, in the order they were enabled
    Camera* mainCamera() const;
    std::vector<Camera*> cameras() const;

  private:
    friend class Camera;

    struct Queued {
        Kind kind;
        int finger;
        Vec2 position;
    };
    struct Finger {
        uint64_t order = 0;  // when it went down: touches are listed in that order
        Vec2 position{};
        bool down = false;
    };
    struct Pointer {
        Vec2 pressPosition{};
        PointerRaycast pressRaycast;
        Ref<GameObject> press;
        Ref<GameObject> enter;
    };

    // A finger's touch while the frame's touches are built.
    struct FrameTouch {
        Touch touch;
        bool decided = false;  // the phase of this frame is fixed; later events wait
        uint64_t order = 0;
    };

    void Queue(Kind kind, Vec2 position, int finger);
    void BuildTouches();
    void Route(const Touch& t);
    // Whether a callback could hear what the held pointer `p` is over (see "held" above).
    bool HoldIsWatched(const Pointer& p) const;
    PointerRaycast Pick(Vec2 screenPoint, Ref<GameObject>& receiver) const;
    void Hover(Pointer& p, const Ref<GameObject>& now, PointerEventData& e);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);

    World* world_;
    std::vector<Queued> queue_;
    std::map<int, Finger> fingers_;
    uint64_t nextOrder_ = 0;
    std::vector<Touch> touches_;
    std::map<int, Pointer> pointers_;
    Vec2 mouse_{};
    bool hasPointer_ = false;
    std::vector<Ref<Camera>> cameras_;
    // Kept from frame to frame so a frame with a finger down allocates nothing.
    std::vector<FrameTouch> frame_;
    std::vector<Queued> later_;
    std::vector<Touch> routing_;
    mutable std::vector<UiRaycastResult> widgets_;
};

}  // namespace platform
