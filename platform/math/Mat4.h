#pragma once
// A 4x4 matrix for drawing: column-major (m[column * 4 + row]), the layout OpenGL uploads as is.
// Points are columns: world = M * local.
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    // Scale, then rotate, then move.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // The view matrix of a camera at `position` with `rotation`, looking along its +z.
    // The result looks down -z as OpenGL expects (x stays right, y up).
    static Mat4 View(Vec3 position, Quat rotation);
    // OpenGL-style clip space (z from -1 at `near` to 1 at `far`).
    static Mat4 Perspective(float fovYDegrees, float aspect, float near, float far);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    bool operator==(const Mat4&) const = default;
};

}  // namespace platform
