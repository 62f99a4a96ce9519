#pragma once
// Room left by the ads while a screen shows the medium-rectangle ad. The ad network puts the
// rectangle at the top centre (600 x 500 reference units) and the banner along the bottom (112
// units high); the MREC holder stands under the rectangle, so its placeholder shows when no ad
// fills. A screen that opens the holder lays out everything a player reads or taps in the band
// between the two, below the coin counter, which moves under the rectangle's right end.
#include "platform/math/Vec.h"

namespace content::mrec {

inline constexpr float kCanvasHeight = 1280;
inline constexpr platform::Vec2 kAdSize{600, 500};
// Bottom and top of the content band, in canvas units from the bottom edge.
inline constexpr float kBandBottom = 120;
inline constexpr float kBandTop = 690;
// Its middle, as an offset from the canvas middle (for widgets anchored there).
inline constexpr float kBandMiddle = (kBandBottom + kBandTop) / 2 - kCanvasHeight / 2;

// The offset from the canvas middle of a widget whose middle stands `y` units above the bottom edge.
constexpr float FromMiddle(float y) {
    return y - kCanvasHeight / 2;
}

// The anchor height that puts a widget's middle `y` units above the bottom edge (for widgets
// whose position is reset to their anchors).
constexpr float AnchorAt(float y) {
    return y / kCanvasHeight;
}

}  // namespace content::mrec
