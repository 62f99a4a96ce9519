/*
 * Reads rendered pictures and measures the colours in them, so that tests can tell what was drawn.
 * Picture holds RGBA bytes with the top row first and is sampled by pixel or by game position. The
 * colour checks rest on ShadeOf, which accepts a lit or darkened version of a colour; LooksLike,
 * CountLike and LookIn apply it to one pixel, a band of rows and a game rectangle. BoxOf gives the
 * rectangle a shape covers on screen.
 */
#include "tests/client/PictureCheck.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace client::testing {

platform::Color Picture::At(int x, int y) const {
    // Positions outside read the nearest edge pixel. The picture must have at least one pixel, as
    // std::clamp needs its upper bound not to be below the lower.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const unsigned char* p =
        rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
}

platform::Color Picture::AtGame(platform::Vec2 game) const {
    const float x = game.x / 720.f * static_cast<float>(width);
    // Game space is 720 by 1280 with y going up, while rows go down: in a picture 640 high, y =
    // 320 gives (1 - 0.25) * 640 = row 480.
    const float y = (1 - game.y / 1280.f) * static_cast<float>(height);
    return At(static_cast<int>(x), static_cast<int>(y));
}

bool Picture::Write(const std::string& path) const {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Picture Picture::Read(const std::string& path) {
    Picture p;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which the size computed
    // below relies on.
    if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4)) {
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
        stbi_image_free(data);
    } else {
        p.width = p.height = 0;
    }
    return p;
}

namespace {

// The shade that makes `color` into `pixel`, or a negative value when no shade does.
float ShadeOf(platform::Color pixel, platform::Color color) {
    const float cc = color.r * color.r + color.g * color.g + color.b * color.b;
    // A near-black colour would make the division below blow up, so only a dark pixel matches it,
    // with shade 1.
    if (cc < 1e-6f) return pixel.r + pixel.g + pixel.b < 0.1f ? 1.f : -1.f;
    // The least-squares scale: for colour (1, 0.5, 0) and pixel (0.5, 0.25, 0) it is 0.625 / 1.25
    // = 0.5. What remains after scaling must stay under 0.09 in each channel.
    const float s = (pixel.r * color.r + pixel.g * color.g + pixel.b * color.b) / cc;
    const float dr = pixel.r - color.r * s, dg = pixel.g - color.g * s, db = pixel.b - color.b * s;
    return std::max({std::fabs(dr), std::fabs(dg), std::fabs(db)}) < 0.09f ? s : -1.f;
}

}  // namespace

bool LooksLike(platform::Color pixel, platform::Color color, float minShade, float maxShade) {
    const float s = ShadeOf(pixel, color);
    // A black pixel fits nearly every colour at shade 0, so a positive minShade is what keeps it
    // out.
    return s >= 0 && s >= minShade && s <= maxShade;
}

int CountLike(const Picture& p, const std::vector<platform::Color>& colors, int fromRow, int toRow) {
    int n = 0;
    for (int y = std::max(fromRow, 0); y < std::min(toRow, p.height); ++y)
        for (int x = 0; x < p.width; ++x) {
            const platform::Color c = p.At(x, y);
            // A pixel that fits several of the colours still counts once.
            if (std::any_of(colors.begin(), colors.end(), [&](platform::Color k) { return LooksLike(c, k); }))
                ++n;
        }
    return n;
}

int DistinctColors(const Picture& p) {
    // Keys keep the top five bits of each channel, so slight differences in shade often fall
    // together; alpha is ignored.
    std::unordered_set<uint32_t> seen;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        seen.insert((p.rgba[i] >> 3) << 10 | (p.rgba[i + 1] >> 3) << 5 | (p.rgba[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

platform::Rect BoxOf(const clientui::ScreenShape& shape) {
    platform::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick a corner of the unit cube: i = 5 gives (0.5, -0.5, 0.5).
        const platform::Vec3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        const platform::Vec3 p = shape.toScreen.MultiplyPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

ColourInArea LookIn(const Picture& p, platform::Rect game, platform::Color color) {
    ColourInArea out;
    out.darkest = 1e9f;
    // Steps are one game unit, so a 10 by 4 area at whole coordinates gives 40 samples at any
    // picture size.
    for (float y = game.min.y + 0.5f; y < game.max().y; y += 1)
        for (float x = game.min.x + 0.5f; x < game.max().x; x += 1) {
            ++out.pixels;
            const float s = ShadeOf(p.AtGame({x, y}), color);
            if (s < 0.2f || s > 1.6f) continue;
            ++out.like;
            out.darkest = std::min(out.darkest, s);
            out.brightest = std::max(out.brightest, s);
        }
    // With no match the large starting value would otherwise be returned as the darkest shade.
    if (out.like == 0) out.darkest = 0;
    return out;
}

}  // namespace client::testing
