#pragma once
// World position, rotation and scale of an object as the physics sees it: composed down the
// parent chain the way Transform composes its world values, with the rotation also kept as matrix
// columns, since shapes rotate several vectors by it. Transform keeps each object's pose until it
// or an ancestor moves (Transform::worldPose).
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform {

struct Pose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    Vec3 basis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // rotation * x, y, z

    Pose() = default;
    Pose(Vec3 p, Quat q, Vec3 s) : position(p), scale(s) { SetRotation(q); }
    Vec3 Rotate(Vec3 v) const { return basis[0] * v.x + basis[1] * v.y + basis[2] * v.z; }
    Vec3 TransformPoint(Vec3 local) const { return position + Rotate(Scale(scale, local)); }
    void SetRotation(Quat q);

    // The pose of a child with these local values under this one.
    Pose Compose(Vec3 localPosition, Quat localRotation, Vec3 localScale) const {
        Pose out;
        ComposeInto(out, localPosition, localRotation, localScale);
        return out;
    }
    // The same, written over `child` (not this pose): kept poses are refreshed in place.
    void ComposeInto(Pose& child, Vec3 localPosition, Quat localRotation, Vec3 localScale) const;
};

}  // namespace platform
