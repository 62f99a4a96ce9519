#pragma once
// Draws a DrawList with GL: one shader for pictures and distance-field text, the two atlases as
// textures (uploaded again whenever they change), clip rectangles as scissor boxes. Call it after
// the 3D pass with the context current; it leaves blending on and depth testing off.
#include <cstdint>
#include <string>

#include "client/ui/draw/DrawList.h"

namespace clientui {

class ArtSet;
class GlyphAtlas;

struct Viewport {
    int x = 0, y = 0, width = 720, height = 1280;  // framebuffer pixels the screen maps onto
};

class GlUiRenderer {
  public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Compiles the shader and makes the buffers; false with `error` set when GL refuses.
    bool Init(std::string& error);
    // `screen` is the size of the UI's screen space (Device's screen), mapped onto `viewport`.
    void Draw(const DrawList& list, const ArtSet& art, const GlyphAtlas& glyphs, platform::Vec2 screen,
              const Viewport& viewport);
    // GLSL of the shaders for desktop (330 core) or web (300 es); both compile from one source.
    static std::string VertexSource(bool es);
    static std::string FragmentSource(bool es);

    int drawCalls() const { return drawCalls_; }
    // Without one, the shapes of the list are left out.
    void SetShapePass(ShapePass pass) { shapePass_ = std::move(pass); }

  private:
    void Bind(platform::Vec2 screen, const Viewport& viewport);

    ShapePass shapePass_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, artTex_ = 0, glyphTex_ = 0;
    int screenLoc_ = -1;
    const void* artUploaded_ = nullptr;
    int artHeight_ = 0;
    uint64_t glyphVersion_ = 0;
    int glyphHeight_ = 0;
    int drawCalls_ = 0;
};

}  // namespace clientui
