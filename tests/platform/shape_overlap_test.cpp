// The box-capsule overlap test stops early both ways; it must give, for every input, the answer of
// walking every piece of the exact segment-box distance and comparing it with the radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "platform/physics/Shapes.h"
#include "tests/platform/platform_test_support.h"

using namespace platform;
using platform_test::CaseName;

namespace {

// ---------------------------------------------------------------- the whole walk, for reference

void Local(const WorldShape& box, Vec3 p, float out[3]) {
    // Projecting the offset on the box's axes gives signed lengths in the box's own frame, so the
    // rest of the walk can treat the box as axis-aligned and centred on the origin.
    Vec3 d = p - box.center;
    for (int i = 0; i < 3; ++i) out[i] = Dot(d, box.axis[i]);
}

// Squared distance from a point in box coordinates to the box. An axis on which the point lies
// between the faces adds nothing, and a NaN excess fails the test and adds nothing too, so the
// result is never NaN.
float LocalSqr(const float x[3], const float h[3]) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(x[i]) - h[i];
        if (d > 0) d2 += d * d;
    }
    return d2;
}

// The segment is cut wherever it crosses the plane of a face. Between two cuts every axis stays on
// one side of its slab, so the squared distance is a single quadratic in t whose minimum has a
// closed form, and the smallest of those minima is the answer.
float WholeSegmentBoxSqr(const WorldShape& box, Vec3 p0, Vec3 p1) {
    float o[3], e[3], v[3];
    Local(box, p0, o);
    Local(box, p1, e);
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    // Room for the two ends plus two face planes on each of three axes, which is the most that can
    // be added.
    float ts[8];
    int n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        v[i] = e[i] - o[i];
        // An axis along which the segment barely moves gives no cut, which also keeps a zero out
        // of the division below.
        if (std::fabs(v[i]) < 1e-12f) continue;
        for (float side : {-h[i], h[i]}) {
            float t = (side - o[i]) / v[i];
            // Strict bounds keep the ends from being listed twice, and a t that came out NaN fails
            // both tests and is dropped.
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        float lo = ts[k], hi = ts[k + 1];
        // No cut lies inside the piece, so its midpoint tells for the whole piece which face, if
        // any, is nearest on each axis.
        float mid = 0.5f * (lo + hi), num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            float x = o[i] + mid * v[i];
            float c = x > h[i] ? h[i] : (x < -h[i] ? -h[i] : x);
            if (c == x) continue;
            num += (o[i] - c) * v[i];
            den += v[i] * v[i];
        }
        // Setting the derivative of the summed (o + t*v - c)^2 to zero gives t = -num / den. With
        // o = -2, v = 4 and h = 0.5 on one axis, the first piece ends at 0.375, num is -6, den is
        // 16, and t is 0.375, right on the face. When den is 0 the distance does not change along
        // the piece, so lo serves as well as any t.
        float t = den > 0 ? std::clamp(-num / den, lo, hi) : lo;
        const float x[3] = {o[0] + t * v[0], o[1] + t * v[1], o[2] + t * v[2]};
        best = std::min(best, LocalSqr(x, h));
        if (best == 0) break;
    }
    return best;
}

// ---------------------------------------------------------------- inputs

struct Pair {
    WorldShape box, capsule;
};

WorldShape Box(Vec3 center, Quat q, Vec3 half) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axis[0] = q * Vec3{1, 0, 0};
    s.axis[1] = q * Vec3{0, 1, 0};
    s.axis[2] = q * Vec3{0, 0, 1};
    s.half = half;
    return s;
}

WorldShape Capsule(Vec3 a, Vec3 b, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    return s;
}

// One generator feeds all the draws, so a case depends on every draw before it. The standard
// leaves the distributions' algorithms to the library, so a seed repeats the same cases only with
// the same toolchain.
struct Draw {
    std::mt19937 rng;
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vec3 Point(float reach) {
        return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)};
    }
    Quat Turn() { return Quat::Euler(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)); }
    Vec3 Half() { return {Uniform(0, 1.5f), Uniform(0, 1.5f), Uniform(0, 1.5f)}; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};

// A radius a few units in the last place around the one that just reaches the box.
float Grazing(Draw& d, const Pair& p) {
    float r = std::sqrt(WholeSegmentBoxSqr(p.box, p.capsule.a, p.capsule.b));
    // k runs from -4 to 4: 3 takes three steps up, -2 two steps down, and 0 keeps the rounded
    // root. If the segment already meets the box the root is 0, and the tiny radii around it still
    // square to 0, so the pair counts as touching.
    for (int k = d.Pick(9) - 4; k != 0; k += k > 0 ? -1 : 1) r = std::nextafter(r, k > 0 ? 1e30f : -1e30f);
    return r;
}

struct Family {
    const char* what;
    std::function<Pair(Draw&)> make;
};

const Family kFamilies[] = {
    {"anywhere",
     [](Draw& d) {
         return Pair{Box(d.Point(3), d.Turn(), d.Half()),
                     Capsule(d.Point(4), d.Point(4), d.Uniform(0, 1.5f))};
     }},
    {"grazing",
     [](Draw& d) {
         // The radius stays 0 until box and segment are in place, because Grazing measures the
         // distance between them.
         Pair p{Box(d.Point(3), d.Turn(), d.Half()), Capsule(d.Point(4), d.Point(4), 0)};
         p.capsule.radius = Grazing(d, p);
         return p;
     }},
    // What a crowd makes: upright bodies beside a turned-by-yaw striking volume, near its edges and corners.
    {"upright near a corner",
     [](Draw& d) {
         const Quat yaw =
             Quat::Euler(0, static_cast<float>(d.Pick(4)) * 90 + (d.Pick(2) ? 0 : d.Uniform(-5, 5)), 0);
         Pair p{Box({0, 0.8f, 0}, yaw, {0.2f, 0.3f, 0.2f}), {}};
         // The capsule's segment spans the box's whole height, so only the horizontal gap decides.
         // With no yaw and z = 0, x = 0.45 leaves a gap of 0.25 and touches at radius 0.3, while x
         // = 0.55 leaves 0.35 and does not.
         const Vec3 at{d.Uniform(-0.6f, 0.6f), 0, d.Uniform(-0.6f, 0.6f)};
         p.capsule = Capsule(at + Vec3{0, 0.3f, 0}, at + Vec3{0, 1.2f, 0}, 0.3f);
         if (d.Pick(2)) p.capsule.radius = Grazing(d, p);
         return p;
     }},
    {"on a face or an edge",
     [](Draw& d) {
         // Axis-aligned, with ends on the box's own planes, where the pieces meet.
         const float h = 0.5f;
         // These values and the radii 0, 0.125 and 0.25 are exact in binary, so true ties occur:
         // an end 0.25 outside a face with radius 0.25 compares 0.0625 with 0.0625 and must count
         // as touching.
         auto coordinate = [&] {
             const float planes[] = {-h, h, 0, -h - 0.25f, h + 0.25f};
             return planes[d.Pick(5)];
         };
         Vec3 a{coordinate(), coordinate(), coordinate()}, b{coordinate(), coordinate(), coordinate()};
         Pair p{Box({}, Quat{}, {h, h, h}), Capsule(a, b, static_cast<float>(d.Pick(3)) * 0.125f)};
         if (d.Pick(2)) p.capsule.radius = Grazing(d, p);
         return p;
     }},
    {"degenerate",
     [](Draw& d) {
         Vec3 half = d.Half();
         if (d.Pick(2)) half.x = 0;
         if (d.Pick(2)) half.y = 0;
         Vec3 a = d.Point(2);
         // Near 1, adding 1e-13 is lost in rounding and leaves a point, while 1e-7 moves the
         // coordinate by one representable step and leaves a very short segment.
         Vec3 b = d.Pick(2) ? a : a + Vec3{1e-13f, 0, d.Pick(2) ? 0.f : 1e-7f};
         Pair p{Box(d.Point(1), d.Turn(), half), Capsule(a, b, d.Pick(2) ? 0.f : d.Uniform(0, 1))};
         if (d.Pick(2)) p.capsule.radius = Grazing(d, p);
         return p;
     }},
    {"far huge or broken",
     [](Draw& d) {
         const float inf = std::numeric_limits<float>::infinity(),
                     nan = std::numeric_limits<float>::quiet_NaN();
         const float odd[] = {1e14f, -1e15f, 2e15f, 1e16f, -1e19f, 1e20f,
                              3e38f, inf,    -inf,  nan,   1e-38f, 1e-45f};
         auto any = [&] { return odd[d.Pick(12)]; };
         // Only the first seven values may be the scale, so it is always finite. Squares of the
         // larger ones still overflow, and when distance and radius both square to infinity the
         // comparison holds and the pair counts as touching.
         const float scale = std::fabs(odd[d.Pick(7)]);
         Pair p{Box(d.Point(1) * scale, d.Turn(), d.Half() * (d.Pick(2) ? scale : 1)),
                Capsule(d.Point(1) * scale, d.Point(1) * scale, d.Uniform(0, 1) * (d.Pick(2) ? scale : 1))};
         switch (d.Pick(6)) {
             case 0:
                 p.capsule.a.x = any();
                 break;
             case 1:
                 p.capsule.b.y = any();
                 break;
             case 2:
                 p.box.half.z = any();
                 break;
             case 3:
                 p.capsule.radius = any();
                 break;
             case 4:
                 p.box.center.x = any();
                 break;
             default:
                 p.box.half.x = -p.box.half.x;
                 break;  // the exact walk takes any half, so must we
         }
         return p;
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the family's name in place of the
// raw bytes of the struct.
void PrintTo(const Family& f, std::ostream* os) {
    *os << f.what;
}

class BoxCapsuleOverlapTest : public ::testing::TestWithParam<Family> {};

// The %a format writes each float exactly in hexadecimal, so a failing pair can be rebuilt bit for
// bit; rounded decimals would lose the few units in the last place that a grazing case turns on.
std::string Describe(const Pair& p) {
    char s[512];
    const WorldShape &b = p.box, &c = p.capsule;
    std::snprintf(s, sizeof s,
                  "box centre (%a %a %a) axes (%a %a %a)(%a %a %a)(%a %a %a) half (%a %a %a); capsule (%a %a "
                  "%a)-(%a %a %a) r %a",
                  b.center.x, b.center.y, b.center.z, b.axis[0].x, b.axis[0].y, b.axis[0].z, b.axis[1].x,
                  b.axis[1].y, b.axis[1].z, b.axis[2].x, b.axis[2].y, b.axis[2].z, b.half.x, b.half.y,
                  b.half.z, c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.radius);
    return s;
}

TEST_P(BoxCapsuleOverlapTest, AgreesWithTheWholeDistanceWalk) {
    Draw d{std::mt19937(2027)};
    int touching = 0, apart = 0;
    for (int n = 0; n < 50000; ++n) {
        const Pair p = GetParam().make(d);
        const bool wanted =
            WholeSegmentBoxSqr(p.box, p.capsule.a, p.capsule.b) <= p.capsule.radius * p.capsule.radius;
        (wanted ? touching : apart)++;
        // The shapes go in both ways round, since the answer may not depend on the order of the
        // arguments. The assertion ends the run at the first mismatch, which keeps the log to one
        // pair.
        ASSERT_EQ(Overlap(p.box, p.capsule), wanted) << Describe(p);
        ASSERT_EQ(Overlap(p.capsule, p.box), wanted) << Describe(p);
    }
    // Both answers must be common, or the table shows nothing.
    EXPECT_GT(touching, 1000);
    EXPECT_GT(apart, 1000);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoxCapsuleOverlapTest, ::testing::ValuesIn(kFamilies), CaseName<Family>);

}  // namespace
