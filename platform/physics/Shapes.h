#pragma once
// World-space shapes and the exact tests between them. Colliders turn their local description into
// a WorldShape once per step (or per query); everything below works on these plain values.
//
// Sections: poses | shapes and bounds | overlap tests | ray tests
#include <cstdint>
#include <optional>

#include "platform/math/Pose.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform {

class GameObject;

// ---------------------------------------------------------------- poses

// The object's world pose, as its transform keeps it (Transform::worldPose).
const Pose& WorldPose(const GameObject& go);

// ---------------------------------------------------------------- shapes and bounds

enum class ShapeKind : uint8_t { Box, Capsule, Sphere };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{};                                     // box, sphere; capsule midpoint
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box orientation, unit vectors
    Vec3 half{};                                       // box half extents along axis[]
    Vec3 a{}, b{};                                     // capsule segment ends
    float radius = 0;                                  // sphere, capsule
};

struct Aabb {
    Vec3 min{}, max{};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

Aabb BoundsOf(const WorldShape& s);

// ---------------------------------------------------------------- overlap tests

// True when the shapes touch or intersect.
bool Overlap(const WorldShape& s, const WorldShape& t);

// Squared distance from a point to a shape's surface, 0 inside.
float SqrDistance(const WorldShape& s, Vec3 p);

// ---------------------------------------------------------------- ray tests

struct ShapeHit {
    float distance = 0;
    Vec3 normal{};
};

// `dir` must be unit length. A ray that starts inside the shape does not hit it, as ray casts of
// game engines behave; one that starts on the surface and enters hits at distance 0.
std::optional<ShapeHit> RaycastShape(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance);

}  // namespace platform
