#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float At(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vec3 Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

float PointSegmentSqr(Vec3 a, Vec3 b, Vec3 p) {
    return (p - ClosestOnSegment(a, b, p)).SqrLength();
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentSqr(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    constexpr float kEps = 1e-12f;
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        s = t = 0;
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = Dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrLength();
}

// A point in box coordinates against the box's half extents.
float LocalPointBoxSqr(const float x[3], const float h[3]) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(x[i]) - h[i];
        if (d > 0) d2 += d * d;
    }
    return d2;
}

// Written out: the exact tests of a crowd's contacts call it twice per pair.
[[gnu::always_inline]] inline void ToBoxLocal(const WorldShape& box, Vec3 p, float out[3]) {
    const Vec3 d = p - box.center;
    out[0] = Dot(d, box.axis[0]);
    out[1] = Dot(d, box.axis[1]);
    out[2] = Dot(d, box.axis[2]);
}

float PointBoxSqr(const WorldShape& box, Vec3 p) {
    float x[3];
    ToBoxLocal(box, p, x);
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    return LocalPointBoxSqr(x, h);
}

// Far below what a step can reach and far from overflow: within it the piece walk below meets no
// NaN, so every point it looks at lies on the segment, up to rounding.
constexpr float kSaneCoordinate = 1e15f;

// A lower bound of LocalPointBoxSqr at every point the piece walk below looks at: per axis, how far
// the segment's whole extent stays outside the slab, less room for the rounding of o + t * v (a few
// units in the last place of the ends; the room is over a hundred). Rounding keeps order, so each
// term and the sum stay at or below the walk's own. Zero for values the bound does not cover.
float SegmentBoxGapSqr(const float o[3], const float e[3], const float h[3]) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        // Each part is at most the sum, and NaN fails the test.
        const float reach = std::fabs(o[i]) + std::fabs(e[i]) + h[i];
        if (!(h[i] >= 0 && reach <= kSaneCoordinate)) return 0;
        const float lo = std::min(o[i], e[i]), hi = std::max(o[i], e[i]);
        float gap = lo > h[i] ? lo - h[i] : (hi < -h[i] ? -h[i] - hi : 0.f);
        gap -= 1e-5f * reach + 1e-30f;
        if (gap > 0) sum += gap * gap;
    }
    return sum;
}

// Whether the segment p0..p1 comes within sqrt(r2) of the box. The squared distance from a moving
// point to a box is convex and piecewise quadratic in the segment parameter, with pieces bounded
// where the point crosses a face plane; minimising each piece in closed form gives the exact
// distance. The answer is the exact distance's against r2: a segment clearly clear of the box is
// turned down before the walk, and the walk stops at the first piece that comes close enough.
bool SegmentBoxWithin(const WorldShape& box, Vec3 p0, Vec3 p1, float r2) {
    float o[3], e[3], v[3];
    ToBoxLocal(box, p0, o);
    ToBoxLocal(box, p1, e);
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    if (SegmentBoxGapSqr(o, e, h) > r2) return false;
    float ts[8];
    int n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        v[i] = e[i] - o[i];
        if (std::fabs(v[i]) < 1e-12f) continue;
        for (float side : {-h[i], h[i]}) {
            float t = (side - o[i]) / v[i];
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight values
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    for (int k = 0; k + 1 < n; ++k) {
        float lo = ts[k], hi = ts[k + 1];
        float mid = 0.5f * (lo + hi), num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            float x = o[i] + mid * v[i];
            float c = x > h[i] ? h[i] : (x < -h[i] ? -h[i] : x);
            if (c == x) continue;  // inside this slab on the whole piece
            num += (o[i] - c) * v[i];
            den += v[i] * v[i];
        }
        float t = den > 0 ? std::clamp(-num / den, lo, hi) : lo;
        const float x[3] = {o[0] + t * v[0], o[1] + t * v[1], o[2] + t * v[2]};
        if (LocalPointBoxSqr(x, h) <= r2) return true;
    }
    return false;
}

// Separating axis test of two oriented boxes (Ericson 4.4.1).
bool BoxBox(const WorldShape& A, const WorldShape& B) {
    constexpr float kEps = 1e-6f;  // keeps near-parallel edge axes from reporting false separation
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    Vec3 tw = B.center - A.center;
    const float t[3] = {Dot(tw, A.axis[0]), Dot(tw, A.axis[1]), Dot(tw, A.axis[2])};
    const float a[3] = {A.half.x, A.half.y, A.half.z};
    const float b[3] = {B.half.x, B.half.y, B.half.z};
    for (int i = 0; i < 3; ++i) {
        float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

std::optional<ShapeHit> RaySphere(Vec3 c, float r, Vec3 o, Vec3 d) {
    Vec3 m = o - c;
    float b = Dot(m, d);
    float cc = Dot(m, m) - r * r;
    if (cc < 0) return std::nullopt;  // starts inside
    if (b > 0) return std::nullopt;   // outside and pointing away
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = std::max(0.f, -b - std::sqrt(disc));
    Vec3 n = r > 0 ? ((o + d * t) - c) / r : -d;
    return ShapeHit{t, n.Normalized()};
}

std::optional<ShapeHit> RayBox(const WorldShape& box, Vec3 origin, Vec3 dir) {
    float o[3], d[3];
    ToBoxLocal(box, origin, o);
    for (int i = 0; i < 3; ++i) d[i] = Dot(dir, box.axis[i]);
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    if (std::fabs(o[0]) < h[0] && std::fabs(o[1]) < h[1] && std::fabs(o[2]) < h[2]) return std::nullopt;
    float tmin = -kInf, tmax = kInf;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (tmin < 0 || enterAxis < 0) return std::nullopt;  // behind, or leaving through the surface
    Vec3 n = d[enterAxis] < 0 ? box.axis[enterAxis] : -box.axis[enterAxis];
    return ShapeHit{tmin, n};
}

std::optional<ShapeHit> RayCapsule(const WorldShape& cap, Vec3 o, Vec3 d) {
    float r = cap.radius;
    if (PointSegmentSqr(cap.a, cap.b, o) < r * r) return std::nullopt;
    Vec3 ab = cap.b - cap.a;
    float len = ab.Length();
    float best = kInf;
    if (len > 1e-7f) {
        Vec3 n = ab / len;
        Vec3 m = o - cap.a;
        float md = Dot(m, n), dd = Dot(d, n);
        Vec3 dp = d - n * dd, mp = m - n * md;
        float qa = Dot(dp, dp), qb = Dot(mp, dp), qc = Dot(mp, mp) - r * r;
        if (qa > 1e-12f) {
            float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                float t = (-qb - std::sqrt(disc)) / qa;
                float s = md + t * dd;
                if (t >= 0 && s >= 0 && s <= len) best = t;
            }
        }
    }
    for (Vec3 end : {cap.a, cap.b})
        if (auto h = RaySphere(end, r, o, d)) best = std::min(best, h->distance);
    if (best == kInf) return std::nullopt;
    Vec3 p = o + d * best;
    Vec3 n = (p - ClosestOnSegment(cap.a, cap.b, p)).Normalized();
    return ShapeHit{best, n.SqrLength() > 0 ? n : -d};
}

}  // namespace

// ---------------------------------------------------------------- poses

const Pose& WorldPose(const GameObject& go) {
    return go.transform().worldPose();
}

// ---------------------------------------------------------------- shapes and bounds

Aabb BoundsOf(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            Vec3 e{};
            for (int j = 0; j < 3; ++j) {
                float h = At(s.half, j);
                const Vec3& ax = s.axis[j];
                e += Vec3{std::fabs(ax.x), std::fabs(ax.y), std::fabs(ax.z)} * h;
            }
            return {s.center - e, s.center + e};
        }
        case ShapeKind::Capsule: {
            Vec3 r{s.radius, s.radius, s.radius};
            return {Min(s.a, s.b) - r, Max(s.a, s.b) + r};
        }
        case ShapeKind::Sphere:
            break;
    }
    Vec3 r{s.radius, s.radius, s.radius};
    return {s.center - r, s.center + r};
}

// ---------------------------------------------------------------- overlap tests

bool Overlap(const WorldShape& s0, const WorldShape& t0) {
    // Order the pair by kind (Box < Capsule < Sphere) so each combination is written once.
    const WorldShape& s = s0.kind <= t0.kind ? s0 : t0;
    const WorldShape& t = s0.kind <= t0.kind ? t0 : s0;
    switch (s.kind) {
        case ShapeKind::Box:
            switch (t.kind) {
                case ShapeKind::Box:
                    return BoxBox(s, t);
                case ShapeKind::Capsule:
                    return SegmentBoxWithin(s, t.a, t.b, t.radius * t.radius);
                case ShapeKind::Sphere:
                    return PointBoxSqr(s, t.center) <= t.radius * t.radius;
            }
            break;
        case ShapeKind::Capsule: {
            float r = s.radius + t.radius;
            if (t.kind == ShapeKind::Capsule) return SegmentSegmentSqr(s.a, s.b, t.a, t.b) <= r * r;
            return PointSegmentSqr(s.a, s.b, t.center) <= r * r;
        }
        case ShapeKind::Sphere:
            break;
    }
    float r = s.radius + t.radius;
    return (s.center - t.center).SqrLength() <= r * r;
}

float SqrDistance(const WorldShape& s, Vec3 p) {
    auto outside = [](float d2, float r) {
        float d = std::sqrt(d2) - r;
        return d > 0 ? d * d : 0.f;
    };
    switch (s.kind) {
        case ShapeKind::Box:
            return PointBoxSqr(s, p);
        case ShapeKind::Capsule:
            return outside(PointSegmentSqr(s.a, s.b, p), s.radius);
        case ShapeKind::Sphere:
            break;
    }
    return outside((p - s.center).SqrLength(), s.radius);
}

// ---------------------------------------------------------------- ray tests

std::optional<ShapeHit> RaycastShape(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance) {
    std::optional<ShapeHit> hit;
    switch (s.kind) {
        case ShapeKind::Box:
            hit = RayBox(s, origin, dir);
            break;
        case ShapeKind::Capsule:
            hit = RayCapsule(s, origin, dir);
            break;
        case ShapeKind::Sphere:
            hit = RaySphere(s.center, s.radius, origin, dir);
            break;
    }
    if (hit && !(hit->distance <= maxDistance)) return std::nullopt;
    return hit;
}

}  // namespace platform
