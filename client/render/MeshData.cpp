#include "client/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using platform::PrimitiveShape;
using platform::Vec3;

namespace client {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSlices = 16;  // around the round shapes
constexpr int kStacks = 8;   // pole to pole of a sphere

// Front faces are counter-clockwise on the screen; in a left-handed world that is a face whose
// (b - a) x (c - a) points away from its normal. Each triangle is turned to match its vertices.
void Orient(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        Vec3 face = Cross(b.position - a.position, c.position - a.position);
        if (Dot(face, a.normal + b.normal + c.normal) > 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

uint32_t Add(MeshData& m, Vec3 p, Vec3 n) {
    m.vertices.push_back({p, n});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    uint32_t i = Add(m, a, n), j = Add(m, b, n), k = Add(m, c, n), l = Add(m, d, n);
    m.indices.insert(m.indices.end(), {i, j, k, i, k, l});
}

void Box(MeshData& m) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.f, 1.f}) {
            auto point = [&](float u, float v) {
                float p[3];
                p[axis] = side * h;
                p[(axis + 1) % 3] = u * h;
                p[(axis + 2) % 3] = v * h;
                return Vec3{p[0], p[1], p[2]};
            };
            Vec3 n{axis == 0 ? side : 0, axis == 1 ? side : 0, axis == 2 ? side : 0};
            Quad(m, point(-1, -1), point(1, -1), point(1, 1), point(-1, 1), n);
        }
}

// A ring of vertices at height y with radius r and the given normal's vertical part.
void Ring(MeshData& m, float y, float r, float ny, float nr) {
    for (int s = 0; s <= kSlices; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / kSlices;
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        Add(m, {dir.x * r, y, dir.z * r}, Vec3{dir.x * nr, ny, dir.z * nr}.Normalized());
    }
}

// Joins consecutive rings made by Ring, starting at vertex `first`.
void Stitch(MeshData& m, uint32_t first, int rings) {
    const uint32_t row = kSlices + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(kSlices); ++s) {
            uint32_t a = first + static_cast<uint32_t>(r) * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
}

void Disc(MeshData& m, float y, float ny) {
    uint32_t centre = Add(m, {0, y, 0}, {0, ny, 0});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    Ring(m, y, 0.5f, ny, 0);
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSlices); ++s)
        m.indices.insert(m.indices.end(), {centre, first + s, first + s + 1});
}

// Rings of a sphere of radius r from latitude `from` to `to` (radians, -pi/2 .. pi/2), shifted
// up by `lift`.
void SphereBand(MeshData& m, float r, float from, float to, int stacks, float lift) {
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= stacks; ++i) {
        float lat = from + (to - from) * static_cast<float>(i) / static_cast<float>(stacks);
        Ring(m, lift + r * std::sin(lat), r * std::cos(lat), std::sin(lat), std::cos(lat));
    }
    Stitch(m, first, stacks + 1);
}

void Capsule(MeshData& m, float ratio) {
    // Width 1 (radius 0.5 before scaling to x/z), height 1: radius in y is 0.5 / ratio.
    const float ry = 0.5f / ratio;
    const float body = 0.5f - ry;  // half the straight part
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= kStacks / 2; ++i) {
        float lat = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / (kStacks / 2);
        Ring(m, -body + ry * std::sin(lat), 0.5f * std::cos(lat), std::sin(lat) * ratio, std::cos(lat));
    }
    for (int i = 0; i <= kStacks / 2; ++i) {
        float lat = (kPi / 2) * static_cast<float>(i) / (kStacks / 2);
        Ring(m, body + ry * std::sin(lat), 0.5f * std::cos(lat), std::sin(lat) * ratio, std::cos(lat));
    }
    Stitch(m, first, kStacks + 2);
}

void TwoSided(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    Quad(m, a, b, c, d, n);
    Quad(m, a, b, c, d, -n);
}

}  // namespace

float CapsuleRatioStep(float ratio) {
    if (!(ratio >= 1)) return 1;
    return std::min(8.f, std::round(ratio * 4) / 4);
}

MeshData MakeMesh(PrimitiveShape shape, float capsuleRatio) {
    MeshData m;
    switch (shape) {
        case PrimitiveShape::Box:
        case PrimitiveShape::Mesh:
            Box(m);
            break;
        case PrimitiveShape::Sphere:
            SphereBand(m, 0.5f, -kPi / 2, kPi / 2, kStacks, 0);
            break;
        case PrimitiveShape::Cylinder: {
            uint32_t first = static_cast<uint32_t>(m.vertices.size());
            Ring(m, -0.5f, 0.5f, 0, 1);
            Ring(m, 0.5f, 0.5f, 0, 1);
            Stitch(m, first, 2);
            Disc(m, 0.5f, 1);
            Disc(m, -0.5f, -1);
            break;
        }
        case PrimitiveShape::Capsule:
            Capsule(m, CapsuleRatioStep(capsuleRatio));
            break;
        case PrimitiveShape::Plane:
            TwoSided(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
            break;
        case PrimitiveShape::Quad:
            TwoSided(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
            break;
    }
    Orient(m);
    return m;
}

}  // namespace client
