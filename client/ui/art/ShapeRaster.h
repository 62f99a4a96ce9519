#pragma once
// Draws the art set's shape recipes into RGBA pixels on the CPU: each shape is a signed distance
// function evaluated per pixel, which gives smooth edges, strokes of any width and the same look
// at any size the recipe asks for. Coordinates are the sprite's pixels, y pointing down (as a
// designer draws); colours are premultiplied in the output.
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace clientui {

struct Shape {
    enum class Kind { Rect, Circle, Ring, Polygon, Line, Wedge };
    Kind kind = Kind::Rect;
    // Rect: x, y, w, h, corner radius. Circle: cx, cy, r. Ring: cx, cy, r, width.
    // Line: x1, y1, x2, y2, width. Wedge: cx, cy, inner r, outer r, from°, to° (0° up, positive to the left).
    std::vector<float> args;
    std::vector<platform::Vec2> points;  // Polygon
    bool fill = true;
    platform::Color top = platform::Color::White();     // fill at the shape's top ...
    platform::Color bottom = platform::Color::White();  // ... and bottom (equal for a flat fill)
    float strokeWidth = 0;
    platform::Color stroke = platform::Color::Black();
};

// The points of a star and of a heart, as polygons for a Shape.
std::vector<platform::Vec2> StarPoints(platform::Vec2 centre, float outer, float inner, int points, float rotateDeg);
std::vector<platform::Vec2> HeartPoints(platform::Vec2 centre, float size);

class ShapeCanvas {
  public:
    ShapeCanvas(int w, int h);
    void Draw(const Shape& s);
    int width() const { return w_; }
    int height() const { return h_; }
    // Premultiplied RGBA8, rows from the top.
    std::vector<uint8_t> Pixels() const;

  private:
    int w_, h_;
    std::vector<platform::Color> px_;  // premultiplied
};

}  // namespace clientui
