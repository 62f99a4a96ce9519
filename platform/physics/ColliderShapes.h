#pragma once
// The world shapes of a PhysicsWorld's registered colliders, kept between queries and indexed like
// its collider list. A kept shape is reused while the collider's transform reports no change (see
// Transform::changeCount) and its local shape reads the same; otherwise it is rebuilt the way a
// query always built it, so a kept shape is bit for bit the one a fresh build gives.
//
// A crowd moves every frame, so most shapes a ray cast meets have changed since the last one. For
// those a loose bounding sphere from the transform's own world position and scale comes first:
// only a collider the ray may touch gets its exact shape rebuilt (RayCull decides).
#include <cstdint>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Shapes.h"

namespace platform {

// A sphere that holds a shape (with room for rounding), for quick tests.
struct BoundingSphere {
    Vec3 center{};
    float radius = 0;
    float reach = 0;  // largest coordinate magnitude it covers, for the rounding margin of tests
};

// A quick, conservative test of a ray against a bounding sphere: false only when no exact ray test
// could report a hit on the shape inside within maxDistance. The margin covers the rounding of the
// exact tests (a grazing ray on a sphere or capsule is decided by a difference of squares, good to
// about sqrt(float epsilon) of the distance from the ray's origin), so no hit is lost to it.
struct RayCull {
    Vec3 origin{};
    Vec3 dir{};  // unit
    float maxDistance = 0;
    float originReach = 0;

    RayCull(Vec3 o, Vec3 d, float maxDist);
    bool MayHit(const BoundingSphere& s) const;
};

class ColliderShapes {
  public:
    struct Entry {
        WorldShape shape;
        Aabb box;
        BoundingSphere sphere;
        bool usable = false;  // finite: a shape placed by a broken transform takes part in nothing
    };

    // Slots follow the collider list: a new collider goes last; a leaving one's slot takes the last.
    void Add(const Collider& c);
    void Remove(size_t slot);

    // The collider's current world shape (the one in `slot`), rebuilt first when it changed.
    const Entry& Get(size_t slot, const Collider& c) {
        Kept& k = kept_[slot];
        Check(k, c);
        if (!k.exact) Rebuild(k, c);
        return k.entry;
    }
    // The same for a ray cast, or nullptr when the ray cannot hit it (its shape is then left
    // unbuilt until a ray comes near).
    const Entry* ForRay(size_t slot, const Collider& c, const RayCull& cull) {
        Kept& k = kept_[slot];
        Check(k, c);
        if (!k.exact) {
            if (!cull.MayHit(k.loose)) return nullptr;
            Rebuild(k, c);
        }
        if (!k.entry.usable || !cull.MayHit(k.entry.sphere)) return nullptr;
        return &k.entry;
    }

    // A scan over many colliders waits on memory: ask for what a later slot's check will read.
    void Prefetch(size_t slot, const Collider* c) const {
        __builtin_prefetch(c);
        __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
        __builtin_prefetch(kept_[slot].transform);
    }

  private:
    struct Kept {
        Entry entry;
        BoundingSphere loose;  // from the transform, good while `changes` and `key` hold
        const Transform* transform = nullptr;
        Collider::ShapeKey key;
        float localReach = 0;  // how far the local shape reaches from its object's origin
        uint32_t changes = 0;
        ShapeKind kind = ShapeKind::Sphere;
        bool known = false;  // key, changes and loose are set
        bool exact = false;  // entry is built for them
    };
    static void Check(Kept& k, const Collider& c) {
        const Transform& t = *k.transform;
        const Collider::ShapeKey key = c.LocalShape();
        const bool sameShape = k.known && key == k.key;
        if (!sameShape || t.stale() || t.changeCount() != k.changes) Moved(k, key, sameShape);
    }
    static void Moved(Kept& k, const Collider::ShapeKey& key, bool sameShape);
    static void Rebuild(Kept& k, const Collider& c);

    std::vector<Kept> kept_;
};

}  // namespace platform
