#pragma once
// The game's portrait picture inside a window of any shape: the largest 9:16 rectangle, centred,
// with bars on the long sides. Maps window points (top-left origin, y down, as the window system
// gives them) to the game's screen (720 x 1280 reference pixels, bottom-left origin, y up).
#include <optional>

#include "platform/math/Vec.h"

namespace client {

struct Letterbox {
    static constexpr float kGameWidth = 720, kGameHeight = 1280;

    // The window's size in the units of the points to map; sizes below 1 count as 1.
    static Letterbox Fit(int windowWidth, int windowHeight);

    // The picture in window units, from the window's top-left corner.
    float x = 0, y = 0, width = 1, height = 1;
    int windowWidth = 1, windowHeight = 1;

    // The game point under a window point; empty outside the picture.
    std::optional<platform::Vec2> ToGame(platform::Vec2 window) const;
    // The same, with points outside pulled to the nearest edge (a finger dragged onto a bar).
    platform::Vec2 ToGameClamped(platform::Vec2 window) const;
    // The picture's bottom edge from the window's bottom (GL's viewport origin).
    float bottom() const { return static_cast<float>(windowHeight) - y - height; }
};

}  // namespace client
