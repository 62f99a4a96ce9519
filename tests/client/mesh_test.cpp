// The generated shapes: each fills the unit box its Visual scales, and every triangle faces
// outwards, so back-face culling never hides a front.
#include <gtest/gtest.h>

#include <cmath>

#include "client/render/Mat4.h"
#include "client/render/MeshData.h"

using client::MakeMesh;
using client::Mat4;
using platform::PrimitiveShape;
using platform::Quat;
using platform::Vec3;

namespace {

struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    Vec3 extent;  // half size on each axis
    bool closed;  // outward faces only (the flat shapes have both sides)
};

const ShapeCase kShapes[] = {
    {"box", PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}, true},
    {"sphere", PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", PrimitiveShape::Cylinder, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", PrimitiveShape::Capsule, {0.5f, 0.5f, 0.5f}, true},
    {"plane", PrimitiveShape::Plane, {0.5f, 0, 0.5f}, false},
    {"quad", PrimitiveShape::Quad, {0.5f, 0.5f, 0}, false},
};

TEST(Meshes, FillTheUnitBoxAndFaceOutwards) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const client::MeshData m = MakeMesh(c.shape, 2.5f);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        EXPECT_NEAR(hi.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(hi.z, c.extent.z, 1e-3f);
        EXPECT_NEAR(lo.x, -c.extent.x, 1e-3f);
        EXPECT_NEAR(lo.y, -c.extent.y, 1e-3f);
        EXPECT_NEAR(lo.z, -c.extent.z, 1e-3f);
        int inward = 0, degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                       cc = m.vertices[m.indices[i + 2]].position;
            const Vec3 face = Cross(b - a, cc - a);
            if (face.Length() < 1e-9f) {
                ++degenerate;
                continue;
            }
            // Left-handed world: a front face's (b - a) x (c - a) points into the shape.
            const Vec3 centre = (a + b + cc) / 3;
            if (c.closed && Dot(face, centre) > 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << "triangles facing into the shape";
        EXPECT_LT(degenerate, static_cast<int>(m.indices.size() / 3) / 4);
    }
}

TEST(Meshes, CapsuleCapsStayRoundForTheirRatio) {
    // A capsule 1 wide and 3 tall: after scaling, the point at 45 degrees on the top cap lies one
    // radius from the cap's centre (an ellipse would not).
    const client::MeshData m = MakeMesh(PrimitiveShape::Capsule, 3);
    const Vec3 scale{1, 3, 1};
    const float radius = 0.5f, capCentre = 1.5f - radius;
    int checked = 0;
    for (const auto& v : m.vertices) {
        Vec3 p{v.position.x * scale.x, v.position.y * scale.y, v.position.z * scale.z};
        if (p.y <= capCentre + 1e-3f) continue;
        const float d = Vec3{p.x, p.y - capCentre, p.z}.Length();
        EXPECT_NEAR(d, radius, 2e-3f);
        ++checked;
    }
    EXPECT_GT(checked, 8);
}

TEST(Mat4, CameraSeesAlongItsForwardAndDepthSpansTheClipRange) {
    const Quat turned = Quat::Euler(30, 20, 0);
    const Vec3 eye{1, 5, -3};
    const Mat4 view = Mat4::View(eye, turned);
    const Vec3 ahead = view.TransformPoint(eye + turned * Vec3{0, 0, 7});
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    EXPECT_NEAR(ahead.z, 7, 1e-4f);

    const Mat4 proj = Mat4::Perspective(60, 9.f / 16, 0.3f, 1000);
    for (auto [depth, ndc] : {std::pair{0.3f, -1.f}, {1000.f, 1.f}}) {
        const Mat4& p = proj;
        const float z = p.at(2, 2) * depth + p.at(2, 3), w = p.at(3, 2) * depth;
        EXPECT_NEAR(z / w, ndc, 1e-3f);
    }
    // A matrix of a moved, turned, scaled object places points as the transform does.
    const Mat4 trs = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    const Vec3 p = trs.TransformPoint({0, 0, 1});
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
}

}  // namespace
