#pragma once
// Rotations. Euler angles are degrees applied Z, then X, then Y (roll, pitch, yaw), so that a yaw
// of +90 turns +z (forward) into +x; Euler read-back gives each angle in [0, 360).
#include <cmath>
#include <numbers>

#include "platform/math/Vec.h"

namespace platform {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis) { return UnitAngleAxis(degrees, axis.Normalized()); }
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The axes are unit already: normalizing them gives the same axes back, bit for bit.
        return UnitAngleAxis(yDeg, Vec3::Up()) * UnitAngleAxis(xDeg, Vec3::Right()) *
               UnitAngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);

    // The small operations are inline: transforms run them many times a frame.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {  // rotate a vector
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.f;
        return v + t * w + Cross(u, t);
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        if (l < 1e-12f) return {};
        return {x / l, y / l, z / l, w / l};
    }
    Vec3 EulerAngles() const;  // degrees, each in [0, 360)
    bool operator==(const Quat&) const = default;

  private:
    // A turn about an axis that is already unit length.
    static Quat UnitAngleAxis(float degrees, Vec3 n) {
        float h = degrees * (std::numbers::pi_v<float> / 180.f) * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
};

float Angle(Quat a, Quat b);  // degrees between two rotations

}  // namespace platform
