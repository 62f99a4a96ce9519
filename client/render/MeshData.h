#pragma once
// Generated meshes for every primitive shape a Visual can ask for. Each mesh fills the unit box
// (-0.5 .. 0.5 on every axis) so a Visual's size scales it; the capsule keeps round caps by being
// made for its height-to-width ratio. Triangles face outwards for the left-handed world (front
// faces are counter-clockwise on the screen); the quad and the plane are two-sided.
#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/Renderer.h"

namespace client {

struct MeshVertex {
    platform::Vec3 position;
    platform::Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// Ratio of a capsule's height to its width, rounded to the steps capsule meshes are made for.
float CapsuleRatioStep(float ratio);

// `capsuleRatio` is used for capsules only (height / width, at least 1). Mesh shapes without a
// mesh of their own get the box.
MeshData MakeMesh(platform::PrimitiveShape shape, float capsuleRatio = 2);

}  // namespace client
