#pragma once
// A component adds behaviour to a scene object. The engine calls, per component:
//   Awake       once, when its object is first active in the hierarchy (or at creation)
//   OnEnable    each time it becomes enabled and active in the hierarchy
//   Start       once, before its first Update
//   FixedUpdate each physics step (50 per second of game time)
//   Update / LateUpdate every frame while enabled and active
//   OnDisable   each time it stops being enabled and active
//   OnDestroy   once, when it or its object is destroyed (only if it woke)
// Trigger and pointer callbacks arrive on every component of the objects involved.
//
// What a callback may do, whatever the engine is walking when it runs (activating or switching
// off a tree, destroying one, delivering triggers, routing a pointer):
//   - create objects and add components (a component added to an active object wakes at once);
//   - Destroy anything: it goes at the end of the frame;
//   - DestroyImmediate anything, its own object or an ancestor too: OnDisable and OnDestroy run
//     at once, the object leaves its parent and Refs to it read empty at once; the memory is
//     freed when the engine's outermost walk ends, so the walk goes on safely. A removed
//     component likewise stays in its object's list (skipped by every lookup) until then;
//   - SetParent, SetActive and SetSiblingIndex: they take effect at once (game code relies on
//     counts and world values right after); a walk over a child list that changed under it looks
//     at the changed place again, so no sibling is skipped.
// What it may not do: keep a raw pointer to an object or component across a DestroyImmediate of
// it or of an ancestor (keep a Ref instead), or rely on the order in which siblings that it moved
// are visited by the walk in progress.
#include <functional>
#include <string>
#include <type_traits>

#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Object.h"
#include "platform/sequence/Coroutine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct PointerEventData;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Its OnDestroy ran; it is about to go (lookups skip it).
    bool isDestroyed() const { return destroyed_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Timed sequences owned by this component; they stop when its object is switched off or destroyed.
    CoroutineId StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Calls a member later in game time, like a one-step sequence.
    void Invoke(std::function<void()> fn, float delaySeconds);

    template <class T>
    T* GetComponent() const;

    // The class AddComponent built (kUnknownComponentType for one made another way).
    ComponentTypeId typeId() const { return typeId_; }
    // The trigger callbacks its class overrides (all of them for an unknown class), as
    // FrameCallback bits: delivery calls only these.
    uint8_t triggerCallbacks() const { return callbacks_ & kCallsTriggers; }
    // The pointer callbacks of its class that make a held finger worth hit-testing, as
    // PointerCallback bits (all of them for an unknown class).
    uint8_t pointerCallbacks() const { return pointerCallbacks_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}

    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    ComponentTypeId typeId_ = kUnknownComponentType;
    uint8_t callbacks_ = 0xff;         // FrameCallback bits of its class
    uint8_t pointerCallbacks_ = 0xff;  // PointerCallback bits of its class
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool pendingStart_ = false;
    bool destroyed_ = false;
    int registryIndex_ = -1;
    int typeIndex_ = -1;               // place in the world's list of its class
    int callIndex_[3] = {-1, -1, -1};  // places in the world's FixedUpdate / Update / LateUpdate lists
    uint64_t startOrder_ = 0;          // when it first waited for Start; 0 before
    int startSlot_ = -1;               // its entry in the world's list of pending Starts
    uint32_t runningCoroutines_ = 0;   // its timed sequences not finished yet
};

namespace detail {

// True when T inherits the callback unchanged from Component. A class that redeclares it, even
// privately, or has another member of that name counts as overriding: calling it is always safe.
template <class T>
concept KeepsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T>
concept KeepsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
concept KeepsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};

template <class T>
concept KeepsStart = requires {
    requires std::is_same_v<decltype(&T::Start), void (Component::*)()>;
};

template <class T>
concept KeepsTriggerEnter = requires {
    requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
};
template <class T>
concept KeepsTriggerStay = requires {
    requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
};
template <class T>
concept KeepsTriggerExit = requires {
    requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
};

template <class Member>
concept KeepsPointerCall = std::is_same_v<Member, void (Component::*)(const PointerEventData&)>;
template <class T>
concept KeepsPointerHover = requires {
    requires KeepsPointerCall<decltype(&T::OnPointerEnter)> && KeepsPointerCall<decltype(&T::OnPointerExit)>;
};
template <class T>
concept KeepsPointerHeld = requires {
    requires KeepsPointerCall<decltype(&T::OnDrag)> && KeepsPointerCall<decltype(&T::OnPointerUp)> &&
        KeepsPointerCall<decltype(&T::OnPointerClick)>;
};
// A class whose OnDrag, OnPointerUp and OnPointerClick read only where the finger is (position,
// delta, press position and what the press met), never what it is over now (pointerCurrentRaycast,
// pointerEnter), says so with `using PointerTargetUnread = TheClass;`. The alias names the class
// itself, so a subclass, which may read more, does not inherit the promise.
template <class T>
concept LeavesPointerTargetUnread = requires {
    requires std::is_same_v<typename T::PointerTargetUnread, T>;
};

template <class T>
constexpr uint8_t FrameCallbacksOf() {
    return (KeepsFixedUpdate<T> ? 0 : kCallsFixedUpdate) | (KeepsUpdate<T> ? 0 : kCallsUpdate) |
           (KeepsLateUpdate<T> ? 0 : kCallsLateUpdate) | (KeepsTriggerEnter<T> ? 0 : kCallsTriggerEnter) |
           (KeepsTriggerStay<T> ? 0 : kCallsTriggerStay) | (KeepsTriggerExit<T> ? 0 : kCallsTriggerExit) |
           (KeepsStart<T> ? 0 : kCallsStart);
}

template <class T>
constexpr uint8_t PointerCallbacksOf() {
    return (KeepsPointerHover<T> ? 0 : kCallsPointerHover) |
           (KeepsPointerHeld<T> || LeavesPointerTargetUnread<T> ? 0 : kCallsPointerHeld);
}

}  // namespace detail

// The id of a class; a component class gets one the first time it is asked for or added.
template <class T>
ComponentTypeId ComponentTypeOf() {
    static const ComponentTypeId id = [] {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
            return ComponentTypes::Add(detail::FrameCallbacksOf<T>(), detail::PointerCallbacksOf<T>());
        else
            return ComponentTypes::Add(0xff);
    }();
    return id;
}

// `c` as a T (its class, a base class or an interface of it), or null: dynamic_cast's answer,
// asked once per pair of classes.
template <class T>
T* ComponentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const ComponentTypeId to = ComponentTypeOf<U>();
        int32_t offset = ComponentTypes::Offset(c->typeId(), to);
        if (offset == ComponentTypes::kUnasked) {
            U* t = dynamic_cast<U*>(c);
            offset = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c))
                       : ComponentTypes::kNotA;
            ComponentTypes::Remember(c->typeId(), to, offset);
            return t;
        }
        if (offset == ComponentTypes::kNotA) return nullptr;
        return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform

// Template members that need GameObject live at the end of GameObject.h.
