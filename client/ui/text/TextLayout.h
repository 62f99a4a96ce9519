#pragma once
// Lays a string out in a box: lines broken at spaces (and between CJK characters), kerning within
// a face, alignment, best fit and truncation as the Text widget asks. The result is glyph quads in
// the box's own pixels (origin at its lower-left corner, y up), ready to be placed by a painter.
#include <string_view>
#include <vector>

#include "client/ui/text/FontChain.h"
#include "client/ui/text/GlyphAtlas.h"
#include "platform/math/Vec.h"
#include "platform/ui/Graphic.h"

namespace clientui {

struct TextRequest {
    std::string_view text;
    float fontSize = 32;  // pixels
    platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter;
    platform::Vec2 box;  // pixels; a zero side means "no box" that way (the text is laid around the anchor)
    bool wrap = true;
    bool truncate = true;
    bool bestFit = false;
    float minSize = 10;
    float lineSpacing = 1;
};

struct LaidGlyph {
    platform::Vec2 min, max;    // quad in box pixels
    platform::Vec2 uvMin, uvMax;  // texels of the atlas, normalised by the caller's atlas size
    bool missing = false;       // drawn as the font's missing-glyph box
};

struct TextBlock {
    std::vector<LaidGlyph> glyphs;
    float fontSize = 0;  // after best fit
    int lines = 0;
    bool truncated = false;  // lines were dropped or the text still does not fit at the smallest size
    int missingGlyphs = 0;
};

TextBlock LayoutText(const FontChain& chain, GlyphAtlas& atlas, const TextRequest& request);

}  // namespace clientui
