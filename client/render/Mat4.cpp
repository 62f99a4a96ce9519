/*
 * Builds and applies transforms for column vectors, so in a product the right-hand matrix acts
 * first, as in projection * view * world. TRS, View and Ortho start from the default identity and
 * write only the entries that differ; Perspective clears it first.
 */
#include "client/render/Mat4.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using platform::Quat;
using platform::Vec3;

namespace client {

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    // Each column is where a scaled unit axis lands after rotation, which applies scale before
    // rotation without a matrix product.
    const Vec3 axes[3] = {r * Vec3{s.x, 0, 0}, r * Vec3{0, s.y, 0}, r * Vec3{0, 0, s.z}};
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = axes[c].x;
        out.at(1, c) = axes[c].y;
        out.at(2, c) = axes[c].z;
    }
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
}

Mat4 Mat4::View(Vec3 eye, Quat rotation) {
    const Quat inv = rotation.Inverse();
    Mat4 out;
    // A rotation's inverse is its transpose, so the camera's rotated axes become rows here instead
    // of columns.
    const Vec3 rows[3] = {rotation * Vec3::Right(), rotation * Vec3::Up(), rotation * Vec3::Forward()};
    for (int r = 0; r < 3; ++r) {
        out.at(r, 0) = rows[r].x;
        out.at(r, 1) = rows[r].y;
        out.at(r, 2) = rows[r].z;
    }
    // The eye has to land on the origin, so its negated position is turned into camera space as
    // well.
    const Vec3 t = inv * (-eye);
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    const float fov = std::clamp(fovDegrees, 1e-3f, 179.f);
    // Dividing by 360 halves the angle and converts it to radians: 90 degrees gives tan(45°) = 1.
    const float t = std::tan(fov * std::numbers::pi_v<float> / 360.f);
    const float n = std::max(nearPlane, 1e-4f);
    // Keeps far beyond near, so f - n below is never zero.
    const float f = std::max(farPlane, n * 1.001f);
    Mat4 out;
    out.m.fill(0);
    out.at(0, 0) = 1 / (t * std::max(aspect, 1e-6f));
    out.at(1, 1) = 1 / t;
    out.at(2, 2) = (f + n) / (f - n);
    out.at(2, 3) = -2 * f * n / (f - n);
    // Copies view-space z into w for the perspective divide. At z = n the depth row gives -n,
    // hence -1 after dividing; at z = f it gives f, hence 1.
    out.at(3, 2) = 1;
    return out;
}

Mat4 Mat4::Ortho(float left, float right, float bottom, float top) {
    Mat4 out;
    // With left 0 and right 200, x = 50 becomes 50 * 0.01 - 1 = -0.5. Passing top smaller than
    // bottom flips y.
    out.at(0, 0) = 2 / (right - left);
    out.at(1, 1) = 2 / (top - bottom);
    out.at(2, 2) = -1;
    out.at(0, 3) = -(right + left) / (right - left);
    out.at(1, 3) = -(top + bottom) / (top - bottom);
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(r, k) * o.at(k, c);
            out.at(r, c) = sum;
        }
    return out;
}

// The bottom row is ignored and nothing is divided by w, so this suits TRS and View matrices, not
// Perspective ones.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

}  // namespace client
