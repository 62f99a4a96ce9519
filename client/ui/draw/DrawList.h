#pragma once
// What the UI renderer draws in one frame: textured quads in screen pixels (origin bottom-left,
// y up) and the clip rectangles they are cut to, in drawing order. Built on the CPU from the widget
// models; a GL backend (or a test) consumes it. Buffers are kept between frames.
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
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

struct DrawCmd {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    platform::Rect clip;  // screen pixels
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
    void SetClip(platform::Rect clip);
    const platform::Rect& clip() const { return clip_; }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCmd>& commands() const { return commands_; }
    size_t quadCount() const { return vertices_.size() / 4; }

  private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCmd> commands_;
    platform::Rect clip_;
};

}  // namespace clientui
