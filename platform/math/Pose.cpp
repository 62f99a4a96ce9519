#include "platform/math/Pose.h"

namespace platform {

void Pose::SetRotation(Quat q) {
    rotation = q;
    if (q == Quat{}) {
        basis[0] = {1, 0, 0};
        basis[1] = {0, 1, 0};
        basis[2] = {0, 0, 1};
        return;
    }
    // Columns of the rotation matrix of a unit quaternion.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    basis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    basis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    basis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

void Pose::ComposeInto(Pose& child, Vec3 localPosition, Quat localRotation, Vec3 localScale) const {
    child.position = TransformPoint(localPosition);
    child.scale = Scale(scale, localScale);
    // Crowd members rarely turn on their own: then the parent's rotation (and matrix) carries over.
    if (localRotation == Quat{}) {
        child.rotation = rotation;
        for (int i = 0; i < 3; ++i) child.basis[i] = basis[i];
        return;
    }
    child.SetRotation((rotation * localRotation).Normalized());
}

}  // namespace platform
