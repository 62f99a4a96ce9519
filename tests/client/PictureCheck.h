#pragma once
// Reading a rendered picture as a person looks at it: colours by likeness (a lit or shaded copy of
// a material's colour), counts of pixels in an area, and how varied the picture is.
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/draw/DrawList.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

namespace client::testing {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows top first

    platform::Color At(int x, int y) const;
    // In the game's screen space (720 x 1280, origin bottom-left), for a picture that fills it.
    platform::Color AtGame(platform::Vec2 game) const;
    bool Write(const std::string& path) const;
    // A PNG file as the program wrote it; empty (0 x 0) when it cannot be read.
    static Picture Read(const std::string& path);
};

// `pixel` is `color` times a shade between `minShade` and `maxShade` (lighting and fog change the
// brightness, barely the hue).
bool LooksLike(platform::Color pixel, platform::Color color, float minShade = 0.35f, float maxShade = 1.4f);
// Pixels of rows `fromRow` .. `toRow` (top first) that look like any of `colors`.
int CountLike(const Picture& p, const std::vector<platform::Color>& colors, int fromRow, int toRow);
// Distinct colours (quantised to 5 bits a channel): 1 for a blank picture.
int DistinctColors(const Picture& p);

// The screen box (720 x 1280 space) a model's shape covers.
platform::Rect BoxOf(const clientui::ScreenShape& shape);
// How `color` came out in a rectangle of the game's screen: the pixels that look like it and the
// range of their shades (a lit shape is brighter on one side than the other).
struct ColourInArea {
    int pixels = 0, like = 0;
    float darkest = 0, brightest = 0;
};
ColourInArea LookIn(const Picture& p, platform::Rect game, platform::Color color);

}  // namespace client::testing
