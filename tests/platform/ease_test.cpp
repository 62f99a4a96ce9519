/*
 * Checks the engine's easing curves against separately written reference formulas. Cases() pairs
 * an Ease with its reference function, and the tests walk that one table: first to see that no
 * ease lacks an entry, then to compare values at five points, to probe inputs outside 0 to 1, and
 * to turn names into eases and back. InOut and OutBounceRef are the building blocks for references
 * made of several pieces. A further test pins the side on which Back and Elastic curves overshoot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

// Reference curves in Penner's (t, b = 0, c = 1, d = 1) form, in double precision, so they share
// neither the algebra nor the arithmetic of the engine's versions.
constexpr double kPi = std::numbers::pi;
// Weight of the pull-back in the Back curves. InBack is t * t * ((kS + 1) * t - kS), which stays
// below zero until t = kS / (kS + 1), about 0.63, and dips to about -0.1.
constexpr double kS = 1.70158;

// Four parabolas of the same steepness, each shifted so that its lowest point lies inside its own
// stretch. Since 2.75 * 2.75 = 7.5625, neighbours meet at height 1: the first arc ends at 7.5625 /
// 7.5625, the second starts at 0.25 + 0.75. The last one reaches 1 at t = 1.
double OutBounceRef(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + .75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + .9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + .984375;
}

// Stretches t to 0..2 and picks a half. The upper function receives the stretched value as it is,
// from 1 to 2, and has to shift it itself: t = 0.75 calls upper(1.5). The midpoint t = 0.5 belongs
// to upper.
double InOut(double t, const std::function<double(double)>& lower,
             const std::function<double(double)>& upper) {
    t *= 2;
    return t < 1 ? lower(t) : upper(t);
}

struct EaseCase {
    Ease ease;
    std::function<double(double)> reference;
};

// Built once, on the first call, and shared by the tests. The order of entries does not matter,
// because eases are found by comparing the ease field.
const std::vector<EaseCase>& Cases() {
    static const std::vector<EaseCase> cases = {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InSine, [](double t) { return -std::cos(t * kPi / 2) + 1; }},
        {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
        {Ease::InOutSine, [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
        {Ease::InQuad, [](double t) { return t * t; }},
        {Ease::OutQuad, [](double t) { return -t * (t - 2); }},
        {Ease::InOutQuad,
         [](double t) {
             return InOut(
                 t, [](double u) { return 0.5 * u * u; },
                 [](double u) {
                     // Shifts by 1 where the higher powers below shift by 2, since this form is
                     // written around the start of the upper half. For t = 0.75, u becomes 0.5 and
                     // the result is 0.875.
                     u -= 1;
                     return -0.5 * (u * (u - 2) - 1);
                 });
         }},
        {Ease::InCubic, [](double t) { return t * t * t; }},
        {Ease::OutCubic,
         [](double t) {
             t -= 1;
             return t * t * t + 1;
         }},
        {Ease::InOutCubic,
         [](double t) {
             return InOut(
                 t, [](double u) { return 0.5 * u * u * u; },
                 [](double u) {
                     u -= 2;
                     return 0.5 * (u * u * u + 2);
                 });
         }},
        {Ease::InQuart, [](double t) { return t * t * t * t; }},
        {Ease::OutQuart,
         [](double t) {
             t -= 1;
             // An even power loses the sign of the shifted t, so the curve is flipped by the
             // leading minus; the odd powers need no flip. At t = 0.5 this gives 1 - 0.0625 =
             // 0.9375.
             return -(t * t * t * t - 1);
         }},
        {Ease::InOutQuart,
         [](double t) {
             return InOut(
                 t, [](double u) { return 0.5 * u * u * u * u; },
                 [](double u) {
                     u -= 2;
                     return -0.5 * (u * u * u * u - 2);
                 });
         }},
        {Ease::InQuint, [](double t) { return t * t * t * t * t; }},
        {Ease::OutQuint,
         [](double t) {
             t -= 1;
             return t * t * t * t * t + 1;
         }},
        {Ease::InOutQuint,
         [](double t) {
             return InOut(
                 t, [](double u) { return 0.5 * u * u * u * u * u; },
                 [](double u) {
                     u -= 2;
                     return 0.5 * (u * u * u * u * u + 2);
                 });
         }},
        {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
        {Ease::OutExpo, [](double t) { return t == 1 ? 1 : -std::pow(2, -10 * t) + 1; }},
        {Ease::InOutExpo,
         [](double t) {
             // The formula misses both ends by about 0.0005, half of 2^-10, which is more than the
             // test's tolerance, so they are returned directly.
             if (t == 0 || t == 1) return t;
             return InOut(
                 t, [](double u) { return 0.5 * std::pow(2, 10 * (u - 1)); },
                 [](double u) { return 0.5 * (-std::pow(2, -10 * (u - 1)) + 2); });
         }},
        {Ease::InCirc, [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
        {Ease::OutCirc,
         [](double t) {
             t -= 1;
             return std::sqrt(1 - t * t);
         }},
        {Ease::InOutCirc,
         [](double t) {
             return InOut(
                 t, [](double u) { return -0.5 * (std::sqrt(1 - u * u) - 1); },
                 [](double u) {
                     u -= 2;
                     return 0.5 * (std::sqrt(1 - u * u) + 1);
                 });
         }},
        {Ease::InBack, [](double t) { return t * t * ((kS + 1) * t - kS); }},
        {Ease::OutBack,
         [](double t) {
             t -= 1;
             return t * t * ((kS + 1) * t + kS) + 1;
         }},
        {Ease::InOutBack,
         [](double t) {
             // Each half is drawn at half height, which would also halve the dip. The larger
             // weight, about 2.595, brings it back to about 0.1.
             const double s = kS * 1.525;
             return InOut(
                 t, [s](double u) { return 0.5 * (u * u * ((s + 1) * u - s)); },
                 [s](double u) {
                     u -= 2;
                     return 0.5 * (u * u * ((s + 1) * u + s) + 2);
                 });
         }},
        {Ease::InElastic,
         [](double t) {
             if (t == 0 || t == 1) return t;
             // p is the length of one swing and s a quarter of it. That phase makes the sine -1
             // where the shifted t is 0, so the curve arrives at exactly 1.
             const double p = 0.3, s = p / 4;
             t -= 1;
             return -(std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
         }},
        {Ease::OutElastic,
         [](double t) {
             if (t == 0 || t == 1) return t;
             const double p = 0.3, s = p / 4;
             return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
         }},
        {Ease::InOutElastic,
         [](double t) {
             if (t == 0 || t == 1) return t;
             // With the quarter-swing phase both halves give 0.5 at u = 1, so they join without a
             // jump.
             const double p = 0.3 * 1.5, s = p / 4;
             return InOut(
                 t,
                 [=](double u) {
                     return -0.5 * (std::pow(2, 10 * (u - 1)) * std::sin((u - 1 - s) * (2 * kPi) / p));
                 },
                 [=](double u) {
                     return std::pow(2, -10 * (u - 1)) * std::sin((u - 1 - s) * (2 * kPi) / p) * 0.5 + 1;
                 });
         }},
        {Ease::InBounce, [](double t) { return 1 - OutBounceRef(1 - t); }},
        {Ease::OutBounce, OutBounceRef},
        {Ease::InOutBounce,
         [](double t) {
             // The lower half is the mirrored bounce and the upper half the plain one, both at
             // half height. For t = 0.25, OutBounceRef(0.5) is 0.765625 and the result 0.1171875.
             return t < 0.5 ? (1 - OutBounceRef(1 - t * 2)) * 0.5 : OutBounceRef(t * 2 - 1) * 0.5 + 0.5;
         }},
    };
    return cases;
}

TEST(EaseTest, EveryEaseMatchesItsStandardCurveAtSamplePoints) {
    // Treats InOutBounce as the highest enumerator and the values as running from 0 without gaps.
    // An ease placed after it would not be looked for here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        bool listed = false;
        for (const EaseCase& c : Cases()) listed = listed || c.ease == e;
        EXPECT_TRUE(listed) << EaseName(e) << " has no reference curve";
    }
    for (const EaseCase& c : Cases()) {
        SCOPED_TRACE(EaseName(c.ease));
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE("t = " + std::to_string(t));
            // The five sample points are exact in float, so the cast adds no error and the
            // tolerance is left for the engine's float arithmetic.
            EXPECT_NEAR(Evaluate(c.ease, static_cast<float>(t)), c.reference(t), 2e-5);
        }
    }
}

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRangeOnTheExpectedSide) {
    // The sample points above cannot tell an overshoot sign error from a curve that stays inside.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.f);
    // The formula gives 1 + 0.5 * sin(pi / 6) = 1.25 here, well clear of 1.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.f);
}

TEST(EaseTest, ProgressOutsideTheUnitRangeIsClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const EaseCase& c : Cases()) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.f);
        // NaN compares false with everything, so an ordinary pair of range checks would let it
        // through; it has to come out as 0.
        EXPECT_EQ(Evaluate(c.ease, nan), 0.f);
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
    for (const EaseCase& c : Cases()) EXPECT_EQ(EaseFromName(EaseName(c.ease)), c.ease);
    // A literal spelling, because the round trip alone would also pass if a name were misspelt the
    // same way in both directions.
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    // Matching is exact: no change of case, no trimming, no prefix and no shortened names.
    for (const char* bad : {"", "outback", "OutBack ", "Back", "Ease.OutBack"})
        EXPECT_FALSE(EaseFromName(bad).has_value()) << bad;
}

}  // namespace
