/*
 * Builds and applies the 4x4 matrices used for drawing. TRS places an object, View reuses TRS on
 * the inverted camera pose, and Perspective makes the projection; operator* chains them and
 * MultiplyPoint runs a point through the result.
 */
#include "platform/math/Mat4.h"

#include <cmath>

namespace platform {

Mat4 Mat4::TRS(Vec3 p, Quat q, Vec3 s) {
    // Columns are the rotated, scaled axes.
    const Vec3 ax = q * Vec3{1, 0, 0} * s.x;
    const Vec3 ay = q * Vec3{0, 1, 0} * s.y;
    const Vec3 az = q * Vec3{0, 0, 1} * s.z;
    Mat4 r;
    r.m[0] = ax.x, r.m[1] = ax.y, r.m[2] = ax.z, r.m[3] = 0;
    r.m[4] = ay.x, r.m[5] = ay.y, r.m[6] = ay.z, r.m[7] = 0;
    r.m[8] = az.x, r.m[9] = az.y, r.m[10] = az.z, r.m[11] = 0;
    r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z, r.m[15] = 1;
    return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
    // Inverse of the camera's pose, then flip z: the camera looks along +z, OpenGL along -z.
    const Quat inv = rotation.Inverse();
    // Undoing the pose gives inv * (p - position), so the translation is the negated position
    // turned by inv. A camera at z = -5 with no turn sees the origin at z = 5, or -5 after the
    // flip.
    const Vec3 t = inv * (-position);
    Mat4 r = TRS(t, inv, {1, 1, 1});
    for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    // Dividing by 360 converts to radians and halves the angle in one go: 90 degrees gives
    // tan(45°) = 1, so f = 1.
    const float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
    Mat4 r;
    // A new Mat4 is the identity; its last 1 must go so that w becomes -z.
    for (float& v : r.m) v = 0;
    r.at(0, 0) = f / (aspect > 0 ? aspect : 1);
    r.at(1, 1) = f;
    r.at(2, 2) = (far + near) / (near - far);
    r.at(2, 3) = 2 * far * near / (near - far);
    r.at(3, 2) = -1;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A w of 0 has no finite point, so the undivided values are returned.
    return w != 0 && w != 1 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

}  // namespace platform
