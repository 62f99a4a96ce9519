#pragma once
// Scalar helpers with the rounding rules the game relies on.
#include <algorithm>
#include <cmath>

namespace platform::Mathf {

inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the game's percent and reward texts expect.
inline int RoundToInt(double v) {
    return static_cast<int>(std::nearbyint(v));
}
inline double RoundHalfEven(double v) {
    return std::nearbyint(v);
}
// Halves go away from zero (-2.5 -> -3).
inline double RoundAwayFromZero(double v) {
    return std::round(v);
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

}  // namespace platform::Mathf
