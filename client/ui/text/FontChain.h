#pragma once
// An ordered list of font faces: a glyph comes from the first face that has it, so Latin text uses
// the Latin face and a CJK character in the same string falls through to the CJK face. Files are
// TrueType or OpenType (CFF) fonts and font collections, read with stb_truetype; nothing here
// touches a window or GL, so a web build reads the same fonts (or a baked atlas of them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace clientui {

struct BakedFace;

struct FontSource {
    std::string file;  // as found; used in error lines
    int faceIndex = 0;  // face inside a collection (.ttc)
};

struct GlyphRef {
    int face = -1;  // index in the chain; -1 means no face has the code point
    int glyph = 0;
    bool operator==(const GlyphRef&) const = default;
};

// Vertical metrics of a face in pixels for a line height of one pixel (scaled by the caller).
struct FaceMetrics {
    float ascent = 0.8f;
    float descent = -0.2f;
    float lineGap = 0;
};

// Font files read so far, by name.
class FontFiles {
  public:
    // The file's bytes, read on first use; nullptr with `error` set when it cannot be read.
    std::shared_ptr<const std::vector<unsigned char>> Load(const std::string& file, std::string& error);

  private:
    std::vector<std::pair<std::string, std::shared_ptr<const std::vector<unsigned char>>>> files_;
};

class FontChain {
  public:
    FontChain();
    ~FontChain();
    FontChain(FontChain&&) noexcept;
    FontChain& operator=(FontChain&&) noexcept;

    // Adds the face; a missing, unreadable or broken file is reported in `error` (naming the
    // file) and leaves the chain as it was, so the next source in the list takes its place. Chains
    // that share `files` read each file once (a CJK collection is 20 MB).
    bool Add(const FontSource& source, FontFiles& files, std::string& error);
    // Adds a face baked at build time (BakedFont.h): it knows only the code points baked into it,
    // and its glyphs are in the baked atlas already (Info() is nullptr for it).
    void AddBaked(std::shared_ptr<const BakedFace> face);
    size_t faceCount() const { return faces_.size(); }
    const std::string& faceName(int face) const;

    // The first face that has a glyph for `cp`. When none has, the result's face is -1 and the
    // caller draws MissingGlyph().
    GlyphRef Find(char32_t cp) const;
    // The "missing glyph" box of the first face.
    GlyphRef MissingGlyph() const { return {faces_.empty() ? -1 : 0, 0}; }

    // Scale from font units to pixels for a font size in pixels (ascent minus descent = size).
    float ScaleFor(int face, float pixelSize) const;
    FaceMetrics Metrics(int face) const;
    // Advance and left side bearing in pixels at `pixelSize`.
    float Advance(GlyphRef g, float pixelSize) const;
    // Kerning between two glyphs of the same face, in pixels (0 across faces).
    float Kern(GlyphRef a, GlyphRef b, float pixelSize) const;

    // The face's font file as stb_truetype reads it; nullptr for a baked face.
    const stbtt_fontinfo* Info(int face) const;
    // Equal for the same face of the same file in any chain: glyph caches key on it.
    const void* Identity(int face) const;

  private:
    struct Face;
    const Face* At(int face) const;
    std::vector<std::unique_ptr<Face>> faces_;
};

}  // namespace clientui
