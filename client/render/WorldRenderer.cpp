/*
 * Draws the 3D picture with instanced meshes. Draw clears the picture, then goes through opaque
 * shapes, shadows, transparent shapes, labels and particles, an order that blending and the depth
 * buffer depend on. DrawOnScreen reuses the shape program and DrawShapes for models among the
 * widgets, with its own projection and light. Both set viewProj_ before drawing and share
 * scratch_, which is refilled for each batch. Init has to succeed before either is called; shape
 * meshes are made on first use.
 */
#include "client/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "client/render/Shaders.h"

using platform::PrimitiveShape;
using platform::Vec3;

namespace client {
namespace {

// Shape instances: a column-major matrix, the colour and the bend.
const std::vector<int> kShapeLayout{4, 4, 4, 4, 4, 1};
const Vec3 kToLight = Vec3{-0.35f, 0.85f, -0.4f}.Normalized();
// On the screen: from above on the left and in front, so the faces towards the player are lit.
const Vec3 kToScreenLight = Vec3{-0.4f, 0.6f, -0.7f}.Normalized();
// Screen models stay within this many pixels in front of and behind the screen.
constexpr float kScreenDepth = 4096;

// Appends 21 floats, 16 for the matrix, 4 for the colour and 1 for the bend, in the order of
// kShapeLayout.
void PushShape(std::vector<float>& out, const ShapeItem& s) {
    out.insert(out.end(), s.world.m.begin(), s.world.m.end());
    out.insert(out.end(), {s.color.r, s.color.g, s.color.b, s.color.a, s.turn});
}

}  // namespace

bool WorldRenderer::Init(std::string& error) {
    if (!shapeProgram_.Build(shaders::kShapeVertex, shaders::kShapeFragment, error) ||
        !shadowProgram_.Build(shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !particleProgram_.Build(shaders::kParticleVertex, shaders::kParticleFragment, error))
        return false;
    // Each layout mirrors its shader's instance inputs: centre with radius, then bend, for
    // shadows; centre with size, then colour, for particles.
    shadowMesh_ = std::make_unique<GpuMesh>(MakeMesh(PrimitiveShape::Plane), std::vector<int>{4, 1});
    particleMesh_ = std::make_unique<GpuMesh>(MakeMesh(PrimitiveShape::Quad), std::vector<int>{4, 4});
    return true;
}

// Finds or builds the mesh for a shape. Capsule ratios go through CapsuleRatioStep before they
// become part of the key; other shapes use 0, so their ratio never splits a batch. The slot holds
// the mesh by pointer, so its address stays put and callers can compare addresses. Items of shape
// Mesh are drawn as boxes.
GpuMesh& WorldRenderer::ShapeMesh(PrimitiveShape shape, float capsuleRatio) {
    if (shape == PrimitiveShape::Mesh) shape = PrimitiveShape::Box;
    const float ratio = shape == PrimitiveShape::Capsule ? CapsuleRatioStep(capsuleRatio) : 0.f;
    auto& slot = meshes_[{static_cast<int>(shape), ratio}];
    if (!slot) slot = std::make_unique<GpuMesh>(MakeMesh(shape, ratio), kShapeLayout);
    return *slot;
}

// Use comes first because glUniform calls act on the program in use. viewProj_ must already hold
// this frame's matrix.
void WorldRenderer::SetCommon(const GlProgram& p, const SceneFrame& frame) {
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.data());
    glUniform3f(p.Uniform("uEye"), frame.camera.position.x, frame.camera.position.y, frame.camera.position.z);
    glUniform1f(p.Uniform("uBendScale"), kBendScale);
}

// Expects shapeProgram_ to be in use with its other uniforms set.
void WorldRenderer::DrawShapes(const std::vector<const ShapeItem*>& items, bool unlit) {
    glUniform1f(shapeProgram_.Uniform("uUnlit"), unlit ? 1.f : 0.f);
    // Items come grouped by mesh (opaque) or sorted far to near (transparent): each run of one mesh
    // is one instanced call, so the order holds between runs.
    GpuMesh* current = nullptr;
    scratch_.clear();
    for (const ShapeItem* s : items) {
        GpuMesh& mesh = ShapeMesh(s->shape, s->capsuleRatio);
        // A change of mesh draws the run gathered so far, before the new item is added. Box, box,
        // capsule, box makes three calls.
        if (current && &mesh != current) {
            current->DrawInstances(scratch_.data(), scratch_.size() / current->floatsPerInstance());
            scratch_.clear();
        }
        current = &mesh;
        PushShape(scratch_, *s);
    }
    // Draws the last run; with an empty list current is still null and nothing is drawn.
    if (current) current->DrawInstances(scratch_.data(), scratch_.size() / current->floatsPerInstance());
}

void WorldRenderer::DrawOnScreen(const std::vector<ShapeItem>& shapes, platform::Vec2 screen) {
    if (shapes.empty() || screen.x <= 0 || screen.y <= 0) return;
    viewProj_ = Mat4::Ortho(0, screen.x, 0, screen.y);
    // Scales z by 1/4096, so a z of 2048 becomes 0.5.
    viewProj_.at(2, 2) = 1 / kScreenDepth;  // farther from the player is deeper, as in clip space
    // Depth writes must be on before the clear, since glClear obeys the depth mask. The clear
    // keeps depth left by the world from hiding the models.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A model may be mirrored by its widget's scale: both faces are drawn, the nearer wins.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shapeProgram_.Use();
    glUniformMatrix4fv(shapeProgram_.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.data());
    glUniform3f(shapeProgram_.Uniform("uEye"), 0, 0, -kScreenDepth);
    // A zero scale cancels the bend whatever turn a shape carries.
    glUniform1f(shapeProgram_.Uniform("uBendScale"), 0);
    glUniform3f(shapeProgram_.Uniform("uLightDir"), kToScreenLight.x, kToScreenLight.y, kToScreenLight.z);
    glUniform3f(shapeProgram_.Uniform("uLightColor"), 0.75f, 0.72f, 0.68f);
    glUniform3f(shapeProgram_.Uniform("uAmbient"), 0.45f, 0.47f, 0.52f);
    // With a fog alpha of 0 the shader keeps the shape's own colour at any distance.
    glUniform4f(shapeProgram_.Uniform("uFog"), 0, 0, 0, 0);
    glUniform2f(shapeProgram_.Uniform("uFogRange"), 0, 1);
    screenOrder_.clear();
    // The caller's order is kept, and the pointers are used only during this call.
    for (const ShapeItem& s : shapes) screenOrder_.push_back(&s);
    DrawShapes(screenOrder_, false);
    glDisable(GL_DEPTH_TEST);
}

void WorldRenderer::Draw(const SceneFrame& frame, const Viewport& vp) {
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor box, so this confines the clear to the
    // picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Returns after the clear, so without a camera the picture still shows the sky colour.
    if (!frame.camera.present) return;

    // The camera's projection is made for the game's 9:16 screen, which the viewport keeps.
    const CameraView& cam = frame.camera;
    viewProj_ = cam.viewProjection;

    // Opaque shapes grouped by mesh: one instanced call each.
    opaque_.clear();
    transparent_.clear();
    // Holds pointers into frame.shapes, so that vector must not change until the drawing is done.
    for (const ShapeItem& s : frame.shapes) (s.color.a < 0.999f ? transparent_ : opaque_).push_back(&s);
    // Which mesh comes first does not matter; sorting by address only brings equal meshes
    // together. The comparison may create a mesh, which does not move the others.
    std::stable_sort(opaque_.begin(), opaque_.end(), [this](const ShapeItem* a, const ShapeItem* b) {
        return &ShapeMesh(a->shape, a->capsuleRatio) < &ShapeMesh(b->shape, b->capsuleRatio);
    });
    // Measures from the matrix's translation column. The squared distance sorts the same as the
    // distance and needs no root.
    auto depth = [&](const ShapeItem* s) {
        Vec3 p{s->world.at(0, 3), s->world.at(1, 3), s->world.at(2, 3)};
        return (p - cam.position).SqrLength();
    };
    // Far to near, so nearer surfaces blend over those behind them.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [&](const ShapeItem* a, const ShapeItem* b) { return depth(a) > depth(b); });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    SetCommon(shapeProgram_, frame);
    glUniform3f(shapeProgram_.Uniform("uLightDir"), kToLight.x, kToLight.y, kToLight.z);
    glUniform3f(shapeProgram_.Uniform("uLightColor"), 0.75f, 0.72f, 0.68f);
    glUniform3f(shapeProgram_.Uniform("uAmbient"), 0.45f, 0.47f, 0.52f);
    glUniform4f(shapeProgram_.Uniform("uFog"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b,
                frame.fogColor.a);
    glUniform2f(shapeProgram_.Uniform("uFogRange"), frame.fogStart, frame.fogEnd);
    DrawShapes(opaque_, false);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // From here on shapes are still tested against the opaque depth but do not write their own, so
    // one transparent surface does not cut out another.
    glDepthMask(GL_FALSE);

    if (!frame.shadows.empty()) {
        SetCommon(shadowProgram_, frame);
        scratch_.clear();
        for (const ShadowItem& s : frame.shadows)
            scratch_.insert(scratch_.end(), {s.position.x, s.position.y, s.position.z, s.radius, s.turn});
        // Pulls the discs slightly towards the camera in depth, so they win against the ground
        // they lie on.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        shadowMesh_->DrawInstances(scratch_.data(), frame.shadows.size());
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The shadows may have switched programs, so the shape program is bound again. Its light and
    // fog uniforms keep the values set for the opaque pass.
    SetCommon(shapeProgram_, frame);
    DrawShapes(transparent_, false);

    if (!frame.labels.empty()) {
        labelShapes_.clear();
        labelOrder_.clear();
        for (const LabelItem& l : frame.labels)
            labelShapes_.push_back({PrimitiveShape::Quad, 2, l.world, l.color, l.turn});
        // Pointers are taken only once labelShapes_ is complete, because growing it could move its
        // elements.
        for (const ShapeItem& s : labelShapes_) labelOrder_.push_back(&s);
        // Labels do write depth, so particles behind them are hidden. They are drawn unlit, but
        // the shader still applies fog.
        glDepthMask(GL_TRUE);
        DrawShapes(labelOrder_, true);
        glDepthMask(GL_FALSE);
    }

    if (!frame.particles.empty()) {
        SetCommon(particleProgram_, frame);
        // The camera's axes span each quad in the shader, which turns it to face the viewer.
        const Vec3 right = cam.right, up = cam.up;
        glUniform3f(particleProgram_.Uniform("uCamRight"), right.x, right.y, right.z);
        glUniform3f(particleProgram_.Uniform("uCamUp"), up.x, up.y, up.z);
        scratch_.clear();
        for (const ParticleItem& p : frame.particles)
            scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                             p.color.g, p.color.b, p.color.a});
        particleMesh_->DrawInstances(scratch_.data(), frame.particles.size());
    }

    // Depth writes go back on so that the next frame's depth clear takes effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace client
