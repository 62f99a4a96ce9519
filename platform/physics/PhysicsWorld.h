#pragma once
// Colliders, trigger contacts and ray casts of one World.
//
// Contacts. Each fixed step finds every pair of registered colliders that overlap, where at least
// one of the two is a trigger (two solids never make a contact), and raises on every component of
// both objects, disabled components included:
//   OnTriggerEnter(other)  the first step the pair overlaps
//   OnTriggerStay(other)   each later step it still overlaps
//   OnTriggerExit(other)   the first step it no longer does
// Exits come first in a step, then enters and stays, each group in a fixed order (the order the
// colliders registered), so the same scene gives the same calls. Components whose class overrides
// none of the three are skipped: their calls would do nothing.
// When a collider leaves while touching (switched off, object deactivated or destroyed), the other
// sides get OnTriggerExit at once (in the order they registered), while the leaving collider still
// exists; the leaving side gets nothing. Only sides that had their enter get an exit. Inside a trigger callback the exit waits
// until that callback returns; if the callback destroyed the leaving collider outright
// (DestroyImmediate), there is nothing left to name and the exit is dropped.
//
// What callbacks may do: move, create, enable, disable and destroy anything, and run queries.
// Every pair is collected before the first call; before each call both colliders and the
// component are checked to be alive, and a pair ended by an earlier call of the same step raises
// nothing more.
//
// Broadphase: sort-and-sweep along the axis where colliders spread most, incrementally re-sorted
// each step. Only pairs involving a trigger are examined, so a crowd of solid colliders costs a
// sort. AllPairs is the plain n² baseline, kept for comparison in benchmarks.
//
// Queries (Raycast, OverlapSphere, ...) read the transforms as they are at the moment of the call.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PairMap.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/Ray.h"
#include "platform/physics/Shapes.h"

namespace platform {

class GameObject;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;

    // Null once the collider is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
};

enum class Broadphase { SortAndSweep, AllPairs };

class World;

class PhysicsWorld {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // `world` (the owner) marks trigger delivery as an engine walk; see World::DestroyImmediate.
    explicit PhysicsWorld(World* world = nullptr) : world_(world) {}
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step (World::kFixedStep of game time): finds contacts and raises trigger enter /
    // stay / exit. Triggers only test overlaps, so the step needs no length.
    void Step();

    // The owning World is being destroyed: colliders leave without exits from now on, since every
    // survivor is about to go as well.
    void BeginTeardown() { tearingDown_ = true; }

    Broadphase broadphase() const { return broadphase_; }
    void SetBroadphase(Broadphase b) { broadphase_ = b; }

    // The nearest collider the ray enters within maxDistance; colliders the ray starts inside are
    // not hit. A zero direction or a negative or NaN distance hits nothing.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::All(), bool includeTriggers = true) const;
    // Every collider the ray enters within maxDistance, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::All(), bool includeTriggers = true) const;
    // Colliders touching or inside the sphere / box, in registration order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::All(),
                                         bool includeTriggers = true) const;
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat{},
                                      LayerMask mask = LayerMask::All(), bool includeTriggers = true) const;

    size_t colliderCount() const { return colliders_.size(); }
    // Overlapping pairs as of the last step.
    size_t contactCount() const { return contacts_.size(); }

    // `go` is about to move under `newParent`: the colliders below it look for their body again
    // when a body sits above it, before or after.
    void Reparenting(const GameObject& go, const GameObject* newParent);
    // `go` gained or lost a component: its colliders read their receivers again.
    void ComponentsChanged(const GameObject& go);
    // An object changed layer: queries read its colliders' layers from here.
    void LayerChanged(const GameObject& go);

  private:
    friend class Collider;
    friend class Rigidbody;

    // One per registered collider, indexed like colliders_ (kept between steps).
    struct Proxy {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        WorldShape shape;  // its box and trigger flag sit in boxes_ and triggerFlag_
        uint32_t serial = 0;
        // The trigger callbacks its object's components override, while callsKnown.
        bool callsKnown = false;
        uint8_t calls = 0;
        // attachedRigidbody as of bodyEpoch, last asked in step bodyStep; bodyEnabled: none, or
        // one that had its OnEnable (it says when it stops counting, so it needs no look).
        const Rigidbody* body = nullptr;
        uint64_t bodyEpoch = 0;
        uint64_t bodyStep = 0;
        bool bodyEnabled = false;
    };
    struct Contact {
        Ref<Collider> a, b;  // a has the lower serial
        // The same two, valid while the contact lasts (a collider ends its contacts as it leaves),
        // and where the key sits in each one's contactKeys_.
        Collider *ca = nullptr, *cb = nullptr;
        uint32_t atA = 0, atB = 0;
        uint64_t seenStep = 0;
        bool enteredA = false, enteredB = false;
    };
    enum class EventKind : uint8_t { Touch, Exit };
    struct Event {
        EventKind kind;
        uint64_t key;
        Ref<Collider> a, b;
        bool toA, toB;  // exits: which sides hear of it
        // A stay that reaches nobody (both sides entered, neither overrides OnTriggerStay), unless
        // a receiver came since the step began.
        bool quiet = false;
    };

    void Add(Collider& c);
    void Remove(Collider& c, bool notify);
    void Link(Contact& k, uint64_t key);
    void Unlink(Collider& c, uint32_t at);
    void BuildProxies();
    void SortAndSweep();
    void AllPairs();
    void Consider(int i, int j);
    void ConsiderOverlapping(int i, int j);
    bool BodyKnown(const Proxy& p) const;
    const Rigidbody* BodyOf(Proxy& p);
    uint8_t CallsOf(Proxy& p);
    void Deliver();
    void Dispatch(const Event& e);
    void Send(const Ref<Collider>& self, const Ref<Collider>& other, int what);
    std::vector<Collider*> Overlapping(const WorldShape& probe, LayerMask mask, bool includeTriggers) const;

    Broadphase broadphase_ = Broadphase::SortAndSweep;
    std::vector<Collider*> colliders_;  // indexed by Collider::slot_
    std::vector<uint8_t> layers_;       // their objects' layers, so queries skip others unread
    mutable ColliderShapes shapes_;     // their world shapes as queries last saw them
    uint32_t nextSerial_ = 0;
    uint64_t step_ = 0;
    int bodies_ = 0;          // enabled Rigidbody components; none means no compound filtering
    uint64_t bodyEpoch_ = 1;  // moves on when a body comes or goes or moves relative to colliders
    uint64_t receiversVersion_ = 0;  // moves on when a registered collider's receivers may change
    uint64_t quietVersion_ = 0;      // receiversVersion_ when this step's quiet stays were marked
    void BodiesChanged() { ++bodyEpoch_; }

    std::vector<Proxy> proxies_;
    // Per-step scratch, kept to avoid allocating every step.
    double centreSum_[3] = {}, centreSqSum_[3] = {};
    // The sweep reads only these, indexed like proxies_: low bounds on the sweep axis, boxes and
    // trigger flags (both written by BuildProxies); its open lists carry their boxes along.
    std::vector<float> lo_;
    std::vector<Aabb> boxes_;
    std::vector<uint8_t> triggerFlag_;
    std::vector<int> order_;
    int axis_ = 2;
    bool orderDirty_ = true;
    struct Open {
        Aabb box;
        float hi;  // on the sweep axis
        int idx;
    };
    std::vector<Open> activeTriggers_, activeSolids_;
    struct Found {
        uint64_t key;
        int i, j;
    };
    std::vector<Found> found_;
    std::vector<uint64_t> stale_, leaving_;

    PairMap<Contact> contacts_;
    std::vector<Event> events_, touches_;
    bool delivering_ = false;
    World* world_ = nullptr;
    bool tearingDown_ = false;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace platform
