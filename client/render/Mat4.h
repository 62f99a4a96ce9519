#pragma once
// A 4 x 4 matrix in GL's column-major order, for world, view and projection transforms. The
// world is left-handed (x right, y up, z forward, as the game's Transform): a camera looks along
// +z, which is also the direction of GL's depth in clip space, so no axis is mirrored.
#include <array>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace client {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Mat4 Identity() { return {}; }
    // Translation * rotation * scale.
    static Mat4 TRS(platform::Vec3 t, platform::Quat r, platform::Vec3 s);
    // The inverse of a camera's pose (its scale ignored).
    static Mat4 View(platform::Vec3 eye, platform::Quat rotation);
    // Vertical field of view in degrees; maps depth near..far to -1..1.
    static Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Ortho(float left, float right, float bottom, float top);

    Mat4 operator*(const Mat4& o) const;
    platform::Vec3 TransformPoint(platform::Vec3 p) const;
    platform::Vec3 TransformVector(platform::Vec3 v) const;
};

}  // namespace client
