#pragma once
// Draws the 3D part of a SceneFrame: the shapes, lit by one directional light with ambient,
// instanced per mesh (hundreds of soldiers cost one draw call), bent by their "_Turn" and fogged;
// blob shadows under characters; world-space label boxes; particles as camera-facing quads.
//
// Order: opaque shapes, shadows, transparent shapes (far to near), labels, particles.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/gl/GlProgram.h"
#include "client/render/GpuMesh.h"
#include "client/render/SceneFrame.h"

namespace client {

// Where the game's 9:16 picture lies in the window, in window pixels from the bottom-left.
struct Viewport {
    int x = 0, y = 0, width = 1, height = 1;
};

class WorldRenderer {
  public:
    // Compiles the shaders and makes the meshes; false with `error` set when the GL refuses.
    bool Init(std::string& error);
    void Draw(const SceneFrame& frame, const Viewport& viewport);
    // Shapes whose matrices go straight to the screen (x and y in pixels of a `screen`-sized space,
    // depth in pixels, +z away from the player), lit by a light from the upper left in front: the
    // models standing on the screens. Drawn into the current viewport and scissor box, whose depth
    // it clears, so they hide only each other.
    void DrawOnScreen(const std::vector<ShapeItem>& shapes, platform::Vec2 screen);

    // Sideways push per unit of "_Turn" per squared unit of distance ahead of the camera.
    static constexpr float kBendScale = 0.004f;

  private:
    GpuMesh& ShapeMesh(platform::PrimitiveShape shape, float capsuleRatio);
    void DrawShapes(const std::vector<const ShapeItem*>& items, bool unlit);
    void SetCommon(const GlProgram& p, const SceneFrame& frame);

    GlProgram shapeProgram_, shadowProgram_, particleProgram_;
    // Shape meshes by key: the shape, and for capsules the ratio step.
    std::map<std::pair<int, float>, std::unique_ptr<GpuMesh>> meshes_;
    std::unique_ptr<GpuMesh> shadowMesh_, particleMesh_;
    // Kept between frames, so a steady frame does not reallocate.
    std::vector<const ShapeItem*> opaque_, transparent_, labelOrder_, screenOrder_;
    std::vector<ShapeItem> labelShapes_;
    std::vector<float> scratch_;
    Mat4 viewProj_;
};

}  // namespace client
