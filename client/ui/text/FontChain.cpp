/*
 * Holds faces read from font files and faces baked into tables in one ordered list, and answers
 * for both through the same calls. Add takes bytes from a FontFiles cache and has stb_truetype
 * parse them, while AddBaked takes a finished table. Find turns a code point into a face index and
 * glyph number, which the measuring methods take back, so a GlyphRef has meaning just for the
 * chain that made it. Advances and kerning stay in font units until a pixel size is asked for.
 */
#include "client/ui/text/FontChain.h"

#include <stb/stb_truetype.h>

#include "client/ui/text/BakedFont.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace clientui {

// Either `data` with `info` or `baked` is filled, and a set `baked` picks the table branch in the
// methods below. `info` points into the bytes of `data`, so the face keeps a share of them.
struct FontChain::Face {
    std::string name;
    std::shared_ptr<const std::vector<unsigned char>> data;
    std::shared_ptr<const BakedFace> baked;  // set for a baked face instead of `data`
    const void* identity = nullptr;
    stbtt_fontinfo info{};
    FaceMetrics metrics;
};

// Defined here because destroying the unique_ptrs in faces_ needs the complete Face, which the
// header just declares.
FontChain::FontChain() = default;
FontChain::~FontChain() = default;
FontChain::FontChain(FontChain&&) noexcept = default;
FontChain& FontChain::operator=(FontChain&&) noexcept = default;

// Files are matched by the exact name given. A failed or empty read is not stored, so a later call
// tries the disk again.
std::shared_ptr<const std::vector<unsigned char>> FontFiles::Load(const std::string& file, std::string& error) {
    for (auto& [name, bytes] : files_)
        if (name == file) return bytes;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "font " + file + ": cannot be read";
        return nullptr;
    }
    auto data = std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                   std::istreambuf_iterator<char>());
    if (data->empty()) {
        error = "font " + file + ": empty file";
        return nullptr;
    }
    files_.emplace_back(file, data);
    return data;
}

bool FontChain::Add(const FontSource& source, FontFiles& files, std::string& error) {
    auto data = files.Load(source.file, error);
    if (!data) return false;
    int faces = stbtt_GetNumberOfFonts(data->data());
    // stb_truetype counts 0 faces in data it does not recognise. Raising that to 1 lets index 0
    // through, so such a file gets the "not a font" error below instead of "no face 0".
    if (source.faceIndex < 0 || source.faceIndex >= std::max(faces, 1)) {
        error = "font " + source.file + ": no face " + std::to_string(source.faceIndex);
        return false;
    }
    int offset = stbtt_GetFontOffsetForIndex(data->data(), source.faceIndex);
    auto face = std::make_unique<Face>();
    face->data = data;
    if (offset < 0 || !stbtt_InitFont(&face->info, data->data(), offset)) {
        error = "font " + source.file + ": not a font stb_truetype can read";
        return false;
    }
    // Chains sharing one FontFiles get the same bytes, so the same face has the same address in
    // each, while faces of one collection differ by their offset.
    face->identity = data->data() + offset;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    float span = static_cast<float>(ascent - descent);
    // Dividing by the span makes ascent minus descent 1: 800, -200 and a gap of 100 become 0.8,
    // -0.2 and 0.1. With no positive span the defaults of FaceMetrics stay.
    if (span > 0)
        face->metrics = {static_cast<float>(ascent) / span, static_cast<float>(descent) / span,
                         static_cast<float>(gap) / span};
    face->name = source.file + (source.faceIndex ? "#" + std::to_string(source.faceIndex) : "");
    faces_.push_back(std::move(face));
    error.clear();
    return true;
}

void FontChain::AddBaked(std::shared_ptr<const BakedFace> baked) {
    if (!baked) return;
    auto face = std::make_unique<Face>();
    face->name = baked->name;
    face->metrics = baked->metrics;
    // Taken before the pointer is moved away on the next line. Glyphs given to
    // GlyphAtlas::AddBakedGlyph must use this same address to be found.
    face->identity = baked.get();
    face->baked = std::move(baked);
    faces_.push_back(std::move(face));
}

const std::string& FontChain::faceName(int face) const {
    static const std::string none = "(none)";
    return face >= 0 && static_cast<size_t>(face) < faces_.size() ? faces_[static_cast<size_t>(face)]->name
                                                                  : none;
}

const FontChain::Face* FontChain::At(int face) const {
    return face >= 0 && static_cast<size_t>(face) < faces_.size() ? faces_[static_cast<size_t>(face)].get() : nullptr;
}

GlyphRef FontChain::Find(char32_t cp) const {
    for (size_t i = 0; i < faces_.size(); ++i) {
        const Face& f = *faces_[i];
        int g = 0;
        if (f.baked) {
            auto it = f.baked->cmap.find(cp);
            g = it == f.baked->cmap.end() ? 0 : it->second;
        } else {
            g = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
        }
        // Glyph 0 is the font's missing-glyph box, so it counts as not found and the next face is
        // asked.
        if (g > 0) return {static_cast<int>(i), g};
    }
    return {-1, 0};
}

const stbtt_fontinfo* FontChain::Info(int face) const {
    const Face* f = At(face);
    return f && !f->baked ? &f->info : nullptr;
}

const void* FontChain::Identity(int face) const {
    const Face* f = At(face);
    return f ? f->identity : nullptr;
}

float FontChain::ScaleFor(int face, float pixelSize) const {
    const Face* f = At(face);
    if (!f) return 0.f;
    // The same division stb_truetype makes, so a baked face scales to the same bits.
    return f->baked ? pixelSize / static_cast<float>(f->baked->unitsHeight)
                    : stbtt_ScaleForPixelHeight(&f->info, pixelSize);
}

FaceMetrics FontChain::Metrics(int face) const {
    const Face* f = At(face);
    return f ? f->metrics : FaceMetrics{};
}

float FontChain::Advance(GlyphRef g, float pixelSize) const {
    const Face* f = At(g.face);
    if (!f) return 0;
    int advance = 0, bearing = 0;
    if (f->baked) {
        auto it = f->baked->advance.find(g.glyph);
        advance = it == f->baked->advance.end() ? 0 : it->second;
    } else {
        stbtt_GetGlyphHMetrics(&f->info, g.glyph, &advance, &bearing);
    }
    return static_cast<float>(advance) * ScaleFor(g.face, pixelSize);
}

float FontChain::Kern(GlyphRef a, GlyphRef b, float pixelSize) const {
    // Two references without a face also compare equal here; At then returns nullptr for -1 and
    // the result is still 0.
    if (a.face != b.face) return 0;
    const Face* f = At(a.face);
    if (!f) return 0;
    int units = 0;
    if (f->baked) {
        auto it = f->baked->kern.find({a.glyph, b.glyph});
        units = it == f->baked->kern.end() ? 0 : it->second;
    } else {
        units = stbtt_GetGlyphKernAdvance(&f->info, a.glyph, b.glyph);
    }
    return static_cast<float>(units) * ScaleFor(a.face, pixelSize);
}

}  // namespace clientui
