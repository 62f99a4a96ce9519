/*
 * Fits the 9:16 picture into the window by one scale for both axes, then maps window points back
 * through that rectangle, flipping y.
 */
#include "client/window/Letterbox.h"

#include <algorithm>

namespace client {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    Letterbox b;
    b.windowWidth = std::max(windowWidth, 1);
    b.windowHeight = std::max(windowHeight, 1);
    const float w = static_cast<float>(b.windowWidth), h = static_cast<float>(b.windowHeight);
    // The smaller ratio wins, so neither side overflows: a 1000 x 800 window gives min(1.39,
    // 0.625), a 450 x 800 picture at x = 275, y = 0.
    const float scale = std::min(w / kGameWidth, h / kGameHeight);
    b.width = std::max(kGameWidth * scale, 1.f);
    b.height = std::max(kGameHeight * scale, 1.f);
    b.x = (w - b.width) / 2;
    b.y = (h - b.height) / 2;
    return b;
}

platform::Vec2 Letterbox::ToGameClamped(platform::Vec2 window) const {
    const float u = std::clamp((window.x - x) / width, 0.f, 1.f);
    const float v = std::clamp((window.y - y) / height, 0.f, 1.f);
    return {u * kGameWidth, (1 - v) * kGameHeight};
}

std::optional<platform::Vec2> Letterbox::ToGame(platform::Vec2 window) const {
    if (window.x < x || window.y < y || window.x > x + width || window.y > y + height) return std::nullopt;
    return ToGameClamped(window);
}

}  // namespace client
