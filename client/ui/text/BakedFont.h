#pragma once
// A font face as baked at build time for the web: only the code points the game's texts use, their
// glyph numbers, advances and kerning in font units, and where their distance fields lie in the
// baked glyph atlas. A FontChain answers from it as from the font file itself, so the page lays
// out text exactly as the desktop does without shipping the font files (the CJK ones are 20 MB).
//
// glyphs.json (written by BakeFonts, read by ReadBakedFonts):
//   {"atlas": {"file": "glyphs.png", "width": W, "height": H},
//    "faces": {"NotoSans-Regular.ttf": {"ascent": a, "descent": d, "lineGap": g, "unitsHeight": h,
//              "cmap": [[cp, glyph], ...], "advance": [[glyph, units], ...],
//              "kern": [[glyph, glyph, units], ...], "atlas": [[glyph, x, y, w, h, left, top], ...]}}}
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/text/FontChain.h"
#include "client/ui/text/GlyphAtlas.h"

namespace clientui {

struct BakedFace {
    std::string name;
    FaceMetrics metrics;
    int unitsHeight = 1;  // ascent - descent in font units: a line of N pixels scales by N / unitsHeight
    std::map<char32_t, int> cmap;
    std::map<int, int> advance;
    std::map<std::pair<int, int>, int> kern;
    std::map<int, AtlasGlyph> atlas;
};

struct BakedFonts {
    std::map<std::string, std::shared_ptr<const BakedFace>> faces;
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<uint8_t> atlasPixels;
};

// Reads glyphs.json and the atlas picture beside it; false with `error` naming the file and what
// is wrong (nothing of a broken file is used).
bool ReadBakedFonts(const std::filesystem::path& file, BakedFonts& out, std::string& error);

// The baker's side: faces as read from the font files, with the glyphs a warmed atlas holds.
// Writes glyphs.json and glyphs.png (the rows of the atlas in use) into `dir`; false with `error`
// set. Each face's missing-glyph box is put into the atlas first.
struct BakeInput {
    std::string name;  // the chain entry as written in fonts.json ("NotoSansCJK-Regular.ttc#2")
    const FontChain* chain = nullptr;
    int face = 0;  // its index in `chain`
};
bool WriteBakedFonts(const std::vector<BakeInput>& faces, const std::vector<char32_t>& codePoints,
                     GlyphAtlas& atlas, const std::filesystem::path& dir, std::string& error);

}  // namespace clientui
