/*
 * Rasterises shapes by measuring the signed distance from each pixel centre to the shape's edge
 * and turning it into coverage. Draw works out the gradient's extent, calls Distance for every
 * pixel and blends fill, then stroke, with Over, so shapes drawn later cover earlier ones. Stars
 * and hearts are made into point lists beforehand and take the polygon path. The canvas holds
 * float colours until Pixels converts them, so stacked shapes do not add up byte rounding.
 */
#include "client/ui/art/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace clientui {

using platform::Color;
using platform::Vec2;

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

float Dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// A missing number reads as 0, which makes trailing arguments such as the corner radius optional.
float Arg(const std::vector<float>& a, size_t i) {
    return i < a.size() ? a[i] : 0.f;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Dot2(ba, ba);
    // Clamping keeps the nearest point on the segment, which gives lines round ends. A segment of
    // no length would divide by zero, so it counts as the point a.
    float t = len2 > 0 ? std::clamp(Dot2(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return (pa - ba * t).Length();
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    // Fewer than three points enclose nothing; the huge distance gives neither fill nor stroke
    // coverage.
    if (v.size() < 3) return 1e9f;
    float d = Dot2(p - v[0], p - v[0]);
    float s = 1;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        float len2 = Dot2(e, e);
        float t = len2 > 0 ? std::clamp(Dot2(w, e) / len2, 0.f, 1.f) : 0.f;
        Vec2 b = w - e * t;
        d = std::min(d, Dot2(b, b));
        // Flips the sign for each edge crossed to the right of p, in either winding direction; an
        // odd count means inside. Using >= at one end and < at the other counts a vertex shared by
        // two edges once.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Negative inside, in pixels.
float Distance(const Shape& s, Vec2 p) {
    const auto& a = s.args;
    switch (s.kind) {
        case Shape::Kind::Rect: {
            float hw = Arg(a, 2) * 0.5f, hh = Arg(a, 3) * 0.5f;
            // The radius is limited to half the shorter side: a 20x10 rect asking for 99 gets 5
            // and becomes a capsule.
            float r = std::min({Arg(a, 4), hw, hh});
            Vec2 q{std::fabs(p.x - (Arg(a, 0) + hw)) - hw + r, std::fabs(p.y - (Arg(a, 1) + hh)) - hh + r};
            Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
            return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - r;
        }
        case Shape::Kind::Circle:
            return (p - Vec2{Arg(a, 0), Arg(a, 1)}).Length() - Arg(a, 2);
        case Shape::Kind::Ring:
            // The band is centred on the radius: r = 10 with width 4 covers 8 to 12.
            return std::fabs((p - Vec2{Arg(a, 0), Arg(a, 1)}).Length() - Arg(a, 2)) - Arg(a, 3) * 0.5f;
        case Shape::Kind::Polygon:
            return PolygonDistance(p, s.points);
        case Shape::Kind::Line:
            return SegmentDistance(p, {Arg(a, 0), Arg(a, 1)}, {Arg(a, 2), Arg(a, 3)}) - Arg(a, 4) * 0.5f;
        case Shape::Kind::Wedge: {
            Vec2 d = p - Vec2{Arg(a, 0), Arg(a, 1)};
            float len = d.Length();
            float radial = std::max(Arg(a, 2) - len, len - Arg(a, 3));
            // Angle from straight up, positive to the left (as the needle turns).
            float angle = std::atan2(-d.x, -d.y) / kDeg;
            // The two angles may come in either order, but both must lie within -180 to 180, the
            // range atan2 yields, as nothing wraps round.
            float lo = std::min(Arg(a, 4), Arg(a, 5)), hi = std::max(Arg(a, 4), Arg(a, 5));
            // Degrees become arc length, so the straight sides get the same one-pixel smoothing as
            // the arcs: 10 degrees past the side at 50 pixels from the centre is about 8.7 pixels.
            float angular = std::max(lo - angle, angle - hi) * kDeg * std::max(len, 1.f);
            return std::max(radial, angular);
        }
    }
    return 1e9f;
}

Color Over(Color dst, Color src, float coverage) {
    // src is straight alpha; dst premultiplied.
    float a = src.a * coverage;
    return {src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a), a + dst.a * (1 - a)};
}

}  // namespace

// Alternates outer and inner points, starting with an outer one straight up; positive rotation
// turns clockwise on screen. Five points give 10 vertices, 36 degrees apart.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotateDeg) {
    std::vector<Vec2> out;
    points = std::max(points, 2);
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        float t = (rotateDeg + 180.f * static_cast<float>(i) / static_cast<float>(points)) * kDeg;
        out.push_back({c.x + r * std::sin(t), c.y - r * std::cos(t)});
    }
    return out;
}

std::vector<Vec2> HeartPoints(Vec2 c, float size) {
    std::vector<Vec2> out;
    constexpr int kSteps = 72;
    float k = size / 34.f;  // the curve spans about 34 units across
    for (int i = 0; i < kSteps; ++i) {
        float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve runs from y = -17 to about 12, so adding 2.5 centres it on c; the minus turns
        // it to y pointing down.
        out.push_back({c.x + x * k, c.y - (y + 2.5f) * k});
    }
    return out;
}

ShapeCanvas::ShapeCanvas(int w, int h)
    : w_(std::max(1, w)), h_(std::max(1, h)), px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), Color::Clear()) {}

void ShapeCanvas::Draw(const Shape& s) {
    // The vertical extent of the shape, for gradients.
    float y0 = 0, y1 = static_cast<float>(h_);
    const auto& a = s.args;
    switch (s.kind) {
        case Shape::Kind::Rect:
            y0 = Arg(a, 1), y1 = Arg(a, 1) + Arg(a, 3);
            break;
        case Shape::Kind::Circle:
        case Shape::Kind::Ring:
            // For a ring this is the radius of its middle line, so the outer half of the band is
            // clamped to the end colours.
            y0 = Arg(a, 1) - Arg(a, 2), y1 = Arg(a, 1) + Arg(a, 2);
            break;
        case Shape::Kind::Polygon:
            if (!s.points.empty()) {
                auto [lo, hi] = std::minmax_element(s.points.begin(), s.points.end(),
                                                    [](Vec2 l, Vec2 r) { return l.y < r.y; });
                y0 = lo->y, y1 = hi->y;
            }
            break;
        // Lines and wedges keep the whole canvas height as their gradient extent.
        default:
            break;
    }
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = Distance(s, p);
            Color& dst = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
            if (s.fill) {
                // Coverage falls from 1 to 0 across one pixel: full at d = -0.5, half on the edge,
                // none at 0.5.
                float cover = std::clamp(0.5f - d, 0.f, 1.f);
                if (cover > 0) {
                    float t = y1 > y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f) : 0.f;
                    dst = Over(dst, platform::Lerp(s.top, s.bottom, t), cover);
                }
            }
            if (s.strokeWidth > 0) {
                // The stroke straddles the edge, half inside and half outside. With width 2 it is
                // full up to 0.5 from the edge, half at 1 and gone at 1.5. A shape touching the
                // canvas border therefore loses its outer half.
                float cover = std::clamp(0.5f - (std::fabs(d) - s.strokeWidth * 0.5f), 0.f, 1.f);
                if (cover > 0) dst = Over(dst, s.stroke, cover);
            }
        }
}

std::vector<uint8_t> ShapeCanvas::Pixels() const {
    std::vector<uint8_t> out(px_.size() * 4);
    // The clamp keeps the value within a byte before the cast; 0.5 becomes 127.5 and rounds to
    // 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        out[i * 4 + 0] = q(px_[i].r);
        out[i * 4 + 1] = q(px_[i].g);
        out[i * 4 + 2] = q(px_[i].b);
        out[i * 4 + 3] = q(px_[i].a);
    }
    return out;
}

}  // namespace clientui
