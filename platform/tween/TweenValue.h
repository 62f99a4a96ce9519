#pragma once
// How each tweenable type moves: a start value S, a change C from S to the end, and the value a
// fraction k of the way (k > 1 for Incremental loops, k outside 0..1 for Back and Elastic).
// Vectors and colours move in a straight line; rotations turn the short way at constant speed.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <numbers>

#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform {

template <class T>
struct TweenValue;

template <class T>
concept Tweenable = requires(T a, T b, double k) {
    { TweenValue<T>::Change(a, b) } -> std::same_as<T>;
    { TweenValue<T>::At(a, b, k) } -> std::same_as<T>;
    { TweenValue<T>::Add(a, b) } -> std::same_as<T>;
};

template <>
struct TweenValue<float> {
    static float Change(float from, float to) { return to - from; }
    static float At(float start, float change, double k) { return start + change * static_cast<float>(k); }
    static float Add(float value, float offset) { return value + offset; }
};

template <>
struct TweenValue<Vec2> {
    static Vec2 Change(Vec2 from, Vec2 to) { return to - from; }
    static Vec2 At(Vec2 start, Vec2 change, double k) { return start + change * static_cast<float>(k); }
    static Vec2 Add(Vec2 value, Vec2 offset) { return value + offset; }
};

template <>
struct TweenValue<Vec3> {
    static Vec3 Change(Vec3 from, Vec3 to) { return to - from; }
    static Vec3 At(Vec3 start, Vec3 change, double k) { return start + change * static_cast<float>(k); }
    static Vec3 Add(Vec3 value, Vec3 offset) { return value + offset; }
};

template <>
struct TweenValue<Color> {
    static Color Change(Color from, Color to) {
        return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
    }
    static Color At(Color s, Color c, double k) {
        auto f = static_cast<float>(k);
        return {s.r + c.r * f, s.g + c.g * f, s.b + c.b * f, s.a + c.a * f};
    }
    static Color Add(Color v, Color o) { return {v.r + o.r, v.g + o.g, v.b + o.b, v.a + o.a}; }
};

// The change is the rotation that takes the start to the end (applied in the start's frame).
template <>
struct TweenValue<Quat> {
    static Quat Change(Quat from, Quat to) {
        Quat d = (from.Inverse() * to).Normalized();
        if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};  // the short way round
        return d;
    }
    static Quat At(Quat start, Quat change, double k) { return (start * Power(change, k)).Normalized(); }
    static Quat Add(Quat value, Quat offset) { return (value * offset).Normalized(); }

    // The same turn k times over (k may be fractional or negative).
    static Quat Power(Quat q, double k) {
        double w = std::clamp(static_cast<double>(q.w), -1.0, 1.0);
        double half = std::acos(w);
        double s = std::sin(half);
        if (s < 1e-7) return {};
        Vec3 axis{static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
        // Whole turns drop out, which keeps endless incremental spins precise.
        double angle = std::fmod(2 * half * k, 4 * std::numbers::pi);
        return Quat::AngleAxis(static_cast<float>(angle * 180 / std::numbers::pi), axis);
    }
};

}  // namespace platform
