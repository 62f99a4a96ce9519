/*
 * Holds the longer quaternion conversions: to Euler angles, from a view direction, blending, and
 * the angle between two rotations. The formulas expect unit quaternions, so LookRotation and Slerp
 * normalize what they return.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <numbers>

namespace platform {
namespace {
constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float Wrap360(float a) {
    // Below a full turn the remainder is the angle itself, bit for bit; read-backs always are.
    if (!(std::fabs(a) < 360.f)) a = std::fmod(a, 360.f);
    // A tiny negative such as -0.00001 lands just under 360 here, so the snap to 0 has to come
    // after.
    if (a < 0) a += 360.f;
    if (a >= 360.f - 1e-4f) a = 0;  // keep read-backs like 359.99997 as 0
    return a;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // Inverse of Ry * Rx * Rz.
    Vec3 fwd = *this * Vec3::Forward();
    Vec3 up = *this * Vec3::Up();
    Vec3 right = *this * Vec3::Right();
    // Rounding can push the value slightly past 1, where asin would give NaN.
    float sinX = std::clamp(-fwd.y, -1.f, 1.f);
    float ax = std::asin(sinX);
    float ay, az;
    // Beyond about 89.2 degrees of pitch both atan2 calls would work on values near zero. There
    // (90, 30, 10) reads back as (90, 20, 0), the same rotation.
    if (std::fabs(sinX) < 0.9999f) {
        ay = std::atan2(fwd.x, fwd.z);
        az = std::atan2(right.y, up.y);
    } else {
        // Gimbal lock: fold roll into yaw.
        ay = std::atan2(-right.z, right.x);
        az = 0;
    }
    return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    // A zero direction gives the identity.
    if (f.SqrLength() < 1e-12f) return {};
    Vec3 r = Cross(up, f);
    if (r.SqrLength() < 1e-12f) r = Cross(Vec3::Forward(), f);  // looking straight up or down
    r = r.Normalized();
    // Recomputed because the given up need not be perpendicular to f.
    Vec3 u = Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by a component that is not near zero. A half turn about y has trace -1
    // and m11 = 1, so s = 4, y = 1 and w = 0.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations would divide by a sine close to 0, so they are blended linearly.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float sa = std::sin((1 - t) * th) / std::sin(th), sb = std::sin(t * th) / std::sin(th);
    return Quat{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
        .Normalized();
}

float Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, and the min keeps rounding from taking acos out
    // of range.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.f * std::acos(std::min(d, 1.f)) * kRad2Deg;
}

}  // namespace platform
