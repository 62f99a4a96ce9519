#include "platform/math/Pose.h"

namespace platform {

Pose::Pose(Vec3 p, Quat q, Vec3 s) : position(p), rotation(q), scale(s) {
    if (q == Quat{}) return;
    // Columns of the rotation matrix of a unit quaternion.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    basis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    basis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    basis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

Pose Pose::Compose(Vec3 localPosition, Quat localRotation, Vec3 localScale) const {
    Vec3 p = TransformPoint(localPosition);
    Vec3 s = Scale(scale, localScale);
    // Crowd members rarely turn on their own: then the parent's rotation (and matrix) carries over.
    if (localRotation == Quat{}) {
        Pose out = *this;
        out.position = p;
        out.scale = s;
        return out;
    }
    return {p, (rotation * localRotation).Normalized(), s};
}

}  // namespace platform
