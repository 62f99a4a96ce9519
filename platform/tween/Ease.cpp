/*
 * Computes eased progress from linear progress and converts curve ids to and from their names.
 * Evaluate settles everything outside the open range 0..1 first, so the formulas in its switch see
 * only values strictly between the ends. The power and bounce curves share small helpers, and
 * their In and InOut forms are the Out or In shape mirrored or halved. The functions keep no
 * state. A new curve needs a case in both Evaluate and EaseName, and EaseFromName finds it only if
 * its value is within the range it scans.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// The elastic sines take 10 * t, so a step of 0.3 in t moves the angle by 3 * kElasticStep, one
// full turn.
constexpr float kElasticStep = 2 * kPi / 3;          // period 0.3 in units of t
constexpr float kElasticInOutStep = 2 * kPi / 4.5f;  // period 0.45 over the whole curve

// Four parabolas with the same curvature, each shifted to its own low point. Since n is d squared,
// the first reaches n / (d * d) = 1 at t = 1/d. The added constants make neighbours meet at 1 as
// well: at t = 1/d the second arc has t = -0.5/d, giving 0.25 + 0.75. The later arcs start at
// 0.0625 + 0.9375 and 0.015625 + 0.984375. Changing n, d or one offset alone opens a jump between
// arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// t^n by multiplication: these run for every tween every frame, and pow is slow.
float Pow(float t, int n) {
    // Starts from t, not 1, so n must be at least 1; the callers here pass 1 to 5.
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    // The In curve turned half a turn about the centre: time and result are both subtracted from
    // 1.
    return 1 - Pow(1 - t, n);
}
float InOutPow(float t, int n) {
    // Two half-size curves that meet at 0.5. The factor 2^(n-1) scales the first so that it ends
    // there. With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75 gives 1 - 0.125 / 2 =
    // 0.9375.
    return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Also catches NaN, so a bad progress value never reaches a transform.
    if (!(t > 0)) return 0;
    // Returning exactly 1 matters for curves that only come close: the OutExpo formula would end
    // at 1 - 2^-10, about 0.999. It also keeps the square roots of the Circ curves from seeing a
    // negative number.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // The negative square term wins early on, so the curve first dips below 0: t = 0.5
            // gives about 0.338 - 0.425 = -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackInOut;
            // Both branches give 0.5 at t = 0.5 whatever c is, because c cancels out there; the
            // overshoot can be tuned without breaking the join.
            if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
            float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InElastic:
            // The 10.75 sets the phase so that the sine is -1 at t = 1, which the leading minus
            // turns into a smooth arrival at 1.
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticStep);
        case Ease::OutElastic:
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticStep) + 1;
        case Ease::InOutElastic: {
            float s = std::sin((20 * t - 11.125f) * kElasticInOutStep);
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * s) / 2 : std::pow(2.f, -20 * t + 10) * s / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height, and the halves meet
            // at 0.5. For t = 0.25, OutBounce(0.5) is 0.765625, so the result is about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;  // an out-of-range enum value moves linearly rather than not at all
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // Relies on the enum values running from 0 without gaps and on InOutBounce being the last; a
    // curve declared after it would not be found. The match is exact, including case.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        if (name == EaseName(e)) return e;
    }
    return std::nullopt;
}

}  // namespace platform
