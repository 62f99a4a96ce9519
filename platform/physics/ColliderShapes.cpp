#include "platform/physics/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace platform {
namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float MaxAbs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

}  // namespace

void ColliderShapes::Add(const Collider& c) {
    Kept& k = kept_.emplace_back();
    k.transform = &c.transform();
    k.kind = c.ToWorld(Pose{}).kind;
}

void ColliderShapes::Remove(size_t slot) {
    kept_[slot] = kept_.back();
    kept_.pop_back();
}

void ColliderShapes::Moved(Kept& k, const Collider::ShapeKey& key, bool sameShape) {
    if (!sameShape) {
        k.key = key;
        // What each ToWorld can place before the pose's scale: the centre's offset plus the
        // shape's own reach from its centre.
        const float* v = key.v;
        float extent = std::fabs(v[3]);                                                 // sphere radius
        if (k.kind == ShapeKind::Box) extent = 0.5f * Vec3{v[3], v[4], v[5]}.Length();  // half diagonal
        if (k.kind == ShapeKind::Capsule) extent += 0.5f * std::fabs(v[4]);             // plus half height
        k.localReach = Vec3{v[0], v[1], v[2]}.Length() + extent;
    }
    const Transform& t = *k.transform;
    // Reading the world values makes a stale transform fresh, so it counts the next move.
    const Vec3 position = t.position();
    const float r = MaxAbs(t.lossyScale()) * k.localReach;
    k.changes = t.changeCount();
    k.known = true;
    k.exact = false;
    // The shapes are built from the same chain of transforms, rounded apart: room for that.
    k.loose.center = position;
    k.loose.radius = r * (1 + 1e-4f) + 1e-4f * MaxAbs(position) + 1e-6f;
    k.loose.reach = MaxAbs(position) + k.loose.radius;
}

void ColliderShapes::Rebuild(Kept& k, const Collider& c) {
    Entry& e = k.entry;
    e.shape = c.ToWorld(k.transform->worldPose());
    e.box = BoundsOf(e.shape);
    e.usable = Finite(e.box.min) && Finite(e.box.max);
    if (e.usable) {
        e.sphere.center = (e.box.min + e.box.max) * 0.5f;
        // A little over half the diagonal, so the sphere's own rounding never cuts the box.
        e.sphere.radius = 0.5f * (e.box.max - e.box.min).Length() * (1 + 1e-5f);
        e.sphere.reach = std::max(MaxAbs(e.box.min), MaxAbs(e.box.max));
    }
    k.exact = true;
}

RayCull::RayCull(Vec3 o, Vec3 d, float maxDist)
    : origin(o), dir(d), maxDistance(maxDist), originReach(MaxAbs(o)) {}

bool RayCull::MayHit(const BoundingSphere& s) const {
    // Written as rejections: a NaN or an overflow on the way keeps the collider for the exact test.
    const Vec3 m = s.center - origin;
    const float along = Dot(m, dir);
    const Vec3 off = Cross(m, dir);
    const float spread = std::fabs(m.x) + std::fabs(m.y) + std::fabs(m.z);
    const float limit = s.radius + 4e-3f * spread + 1e-5f * (originReach + s.reach) + 1e-6f;
    if (Dot(off, off) > limit * limit) return false;  // passes beside it
    if (along < -limit) return false;                 // behind the origin
    if (along - limit > maxDistance) return false;    // beyond the reach
    return true;
}

}  // namespace platform
