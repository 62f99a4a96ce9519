#pragma once
// Rotations. Euler angles are degrees applied Z, then X, then Y (roll, pitch, yaw), so that a yaw
// of +90 turns +z (forward) into +x; Euler read-back gives each angle in [0, 360).
#include "platform/math/Vec.h"

namespace platform {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;  // rotate a vector
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    Vec3 EulerAngles() const;  // degrees, each in [0, 360)
    bool operator==(const Quat&) const = default;
};

float Angle(Quat a, Quat b);  // degrees between two rotations

}  // namespace platform
