#pragma once
// What the UI renderer draws in one frame: textured quads in screen pixels (origin bottom-left,
// y up) and the clip rectangles they are cut to, in drawing order, with the 3D models that stand on
// a screen (the new-hero card's hero) in their place of that order. Built on the CPU from the
// widget models; a GL backend (or a test) consumes it. Buffers are kept between frames.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace clientui {

enum class QuadMode : uint8_t {
    Art = 0,    // premultiplied RGBA from the art atlas, tinted
    Glyph = 1,  // distance field from the glyph atlas, with an optional outline
};

struct UiVertex {
    float x, y;
    float u, v;  // atlas texels
    float r, g, b, a;
    float outR, outG, outB, outA;
    float mode;
    float pxUnit;     // glyphs: field units per screen pixel
    float outlinePx;  // glyphs: outline width in screen pixels
};

// One shape of a model placed under a widget: the unit shape (as the 3D world draws it) taken
// straight to screen pixels, depth included (+z away from the player, in pixels too).
struct ScreenShape {
    platform::PrimitiveShape shape = platform::PrimitiveShape::Box;
    platform::Mat4 toScreen;
    platform::Color color;
};

// Draws screen shapes, lit, into the current viewport and scissor box; `screen` is the size of the
// screen space their pixels are in. A GL pass may change any state: the UI renderer sets its own
// again afterwards.
using ShapePass = std::function<void(const ScreenShape* shapes, size_t count, platform::Vec2 screen)>;

// Either quads (indexCount) or screen shapes (shapeCount), never both.
struct DrawCmd {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    platform::Rect clip;  // screen pixels
    uint32_t firstShape = 0;
    uint32_t shapeCount = 0;
};

struct QuadStyle {
    QuadMode mode = QuadMode::Art;
    platform::Color color = platform::Color::White();
    platform::Color outline = platform::Color::Clear();
    float pxUnit = 0;
    float outlinePx = 0;
};

class DrawList {
  public:
    void Clear(platform::Rect screen);
    // Corners counter-clockwise from the lower-left; uv the matching atlas texels.
    void AddQuad(const platform::Vec2 (&corners)[4], const platform::Vec2 (&uv)[4], const QuadStyle& style);
    // The same with a colour per corner (a gradient); style.color is ignored.
    void AddQuad(const platform::Vec2 (&corners)[4], const platform::Vec2 (&uv)[4], const QuadStyle& style,
                 const platform::Color (&colors)[4]);
    // Shapes added one after another under the same clip share one command, so they hide each
    // other by depth; quads after them lie on top.
    void AddShape(const ScreenShape& shape);
    void SetClip(platform::Rect clip);
    const platform::Rect& clip() const { return clip_; }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCmd>& commands() const { return commands_; }
    const std::vector<ScreenShape>& shapes() const { return shapes_; }
    size_t quadCount() const { return vertices_.size() / 4; }

  private:
    bool SameClip(const DrawCmd& cmd) const;
    bool SameClipQuads() const;

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCmd> commands_;
    std::vector<ScreenShape> shapes_;
    platform::Rect clip_;
};

}  // namespace clientui
