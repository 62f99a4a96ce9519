#pragma once
// Glyphs as signed distance fields in one single-channel atlas, rasterised once per glyph at a
// base size and drawn at any size: one texture serves every font size, and the outline drawn
// around numbers over the 3D world comes from the same texels. Glyphs are added on first use;
// `version` changes whenever pixels change so a renderer knows to upload again.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/text/FontChain.h"

namespace clientui {

struct AtlasGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // texels; w == 0 for glyphs without ink (a space)
    float left = 0, top = 0;         // box corner from the pen on the baseline, base-size pixels, y down
};

class GlyphAtlas {
  public:
    static constexpr float kBaseSize = 48;  // line height in pixels the fields are made for
    static constexpr int kPadding = 8;      // texels of field around the ink: the widest outline
    static constexpr int kMaxHeight = 4096;

    explicit GlyphAtlas(int width = 1024, int height = 512);

    // The glyph's place in the atlas, rasterising it on first use; nullptr when the atlas is full
    // (reported once in `lastError`).
    const AtlasGlyph* Get(const FontChain& chain, GlyphRef g);

    // Takes the pixels and glyph places of an atlas baked at build time; its glyphs are then found
    // by their face's identity (FontChain::Identity) and never rasterised again.
    void LoadBaked(int width, int height, std::vector<uint8_t> pixels);
    void AddBakedGlyph(const void* faceIdentity, int glyph, const AtlasGlyph& place);
    // Every glyph held, by face identity and glyph number (the baker writes them out).
    const std::map<std::pair<const void*, int>, AtlasGlyph>& glyphs() const { return glyphs_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint64_t version() const { return version_; }
    size_t glyphCount() const { return glyphs_.size(); }
    const std::string& lastError() const { return lastError_; }

    // Texel value of the ink edge and how much it falls per base-size pixel outside the ink.
    static constexpr float kOnEdge = 128;
    static constexpr float kPerPixel = 128.f / kPadding;

  private:
    bool Reserve(int w, int h, int& x, int& y);

    int width_, height_;
    std::vector<uint8_t> pixels_;
    std::map<std::pair<const void*, int>, AtlasGlyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    uint64_t version_ = 1;
    std::string lastError_;
    bool reportedFull_ = false;
};

}  // namespace clientui
