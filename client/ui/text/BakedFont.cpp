/*
 * Stores glyph atlases and font tables as a JSON file with a PNG beside it, and loads them back.
 * WriteBakedFonts takes the measurements from the font files and the glyph places from a filled
 * GlyphAtlas; ReadBakedFonts checks the same layout and rebuilds it through ReadFace. The two
 * share an unnamed array order for every table entry, so a change to one side needs the same
 * change to the other.
 */
#include "client/ui/text/BakedFont.h"

#include <algorithm>
#include <limits>

#include <stb/stb_truetype.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/AtomicFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace clientui {

using nlohmann::json;

namespace {

// Limits each side, so the pixel copy is at most 8192 * 8192 = 67,108,864 bytes.
constexpr int kMaxAtlasSide = 8192;

// Reads one face; throws json errors (type, missing key) for the caller to report.
std::shared_ptr<const BakedFace> ReadFace(const std::string& name, const json& j, int atlasW, int atlasH) {
    // Values are fetched with at() and get(), so a missing key or a wrong type throws, and
    // ReadBakedFonts turns that into its error text.
    auto face = std::make_shared<BakedFace>();
    face->name = name;
    face->metrics = {j.at("ascent").get<float>(), j.at("descent").get<float>(), j.at("lineGap").get<float>()};
    face->unitsHeight = j.at("unitsHeight").get<int>();
    if (face->unitsHeight <= 0) throw std::out_of_range("unitsHeight must be positive");
    for (const json& e : j.at("cmap")) face->cmap[e.at(0).get<char32_t>()] = e.at(1).get<int>();
    for (const json& e : j.at("advance")) face->advance[e.at(0).get<int>()] = e.at(1).get<int>();
    for (const json& e : j.at("kern"))
        face->kern[{e.at(0).get<int>(), e.at(1).get<int>()}] = e.at(2).get<int>();
    // Each entry is glyph, x, y, width, height, left, top, in the order WriteBakedFonts pushes
    // them.
    for (const json& e : j.at("atlas")) {
        AtlasGlyph g{e.at(1).get<int>(), e.at(2).get<int>(),   e.at(3).get<int>(),
                     e.at(4).get<int>(), e.at(5).get<float>(), e.at(6).get<float>()};
        // A glyph may touch the edge but not cross it: in an atlas 512 wide, x = 500 with width 12
        // fits, while width 13 throws.
        if (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || g.x + g.w > atlasW || g.y + g.h > atlasH)
            throw std::out_of_range("glyph " + std::to_string(e.at(0).get<int>()) +
                                    " lies outside the atlas");
        face->atlas[e.at(0).get<int>()] = g;
    }
    return face;
}

}  // namespace

// Everything is gathered in a local BakedFonts and moved to `out` at the very end, so a failed
// read leaves `out` as it was.
bool ReadBakedFonts(const std::filesystem::path& file, BakedFonts& out, std::string& error) {
    const std::string source = file.filename().string();
    std::string text, why;
    if (platform::ReadWholeFile(file, text, why) != platform::ReadResult::Ok) {
        error = source + ": cannot be read" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    BakedFonts fonts;
    std::string picture;
    try {
        const json j = json::parse(text);
        const json& atlas = j.at("atlas");
        fonts.atlasWidth = atlas.at("width").get<int>();
        fonts.atlasHeight = atlas.at("height").get<int>();
        // Checked before the faces are read, because ReadFace tests every glyph against this size.
        if (fonts.atlasWidth <= 0 || fonts.atlasHeight <= 0 || fonts.atlasWidth > kMaxAtlasSide ||
            fonts.atlasHeight > kMaxAtlasSide) {
            error = source + ": atlas size " + std::to_string(fonts.atlasWidth) + " x " +
                    std::to_string(fonts.atlasHeight) + " is out of range";
            return false;
        }
        const std::string pictureName = atlas.at("file").get<std::string>();
        // Refuses names with a slash or two dots in a row: "glyphs.png" passes, "sub/glyphs.png"
        // does not.
        if (pictureName.find('/') != std::string::npos || pictureName.find("..") != std::string::npos) {
            error = source + ": atlas file \"" + pictureName + "\" must lie beside it";
            return false;
        }
        if (platform::ReadWholeFile(file.parent_path() / pictureName, picture, why) !=
            platform::ReadResult::Ok) {
            error = pictureName + ": cannot be read" + (why.empty() ? "" : " (" + why + ")");
            return false;
        }
        for (const auto& [name, face] : j.at("faces").items())
            fonts.faces[name] = ReadFace(name, face, fonts.atlasWidth, fonts.atlasHeight);
    } catch (const std::exception& e) {
        // Covers parse errors, missing keys and the range errors thrown by ReadFace.
        error = source + ": " + e.what();
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so a larger size could not be passed on correctly.
    if (picture.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "the glyph atlas picture is too large";
        return false;
    }
    // The final 1 asks for a single channel whatever the PNG holds, so the result is one byte per
    // pixel, w * h in all.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(picture.data()),
                                            static_cast<int>(picture.size()), &w, &h, &channels, 1);
    if (!pixels) {
        error = source + ": the atlas picture is not a PNG (" + stbi_failure_reason() + ")";
        return false;
    }
    // The glyph places were checked against the size in the JSON, so they hold for the pixels only
    // if the picture has exactly that size.
    if (w != fonts.atlasWidth || h != fonts.atlasHeight) {
        stbi_image_free(pixels);
        error = source + ": the atlas picture is " + std::to_string(w) + " x " + std::to_string(h) +
                ", not " + std::to_string(fonts.atlasWidth) + " x " + std::to_string(fonts.atlasHeight);
        return false;
    }
    // The pixels are copied because stb_image owns its buffer, which must be released with its own
    // function.
    fonts.atlasPixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
    stbi_image_free(pixels);
    out = std::move(fonts);
    error.clear();
    return true;
}

// Only glyph 0 is requested from the atlas here. Glyphs for the code points must already be in it;
// one that is not still gets its cmap, advance and kerning entries, but no place in the picture.
bool WriteBakedFonts(const std::vector<BakeInput>& faces, const std::vector<char32_t>& codePoints,
                     GlyphAtlas& atlas, const std::filesystem::path& dir, std::string& error) {
    // Done before the height is measured, so that these glyphs are counted. Faces without font
    // data are passed over here and reported in the loop below.
    for (const BakeInput& in : faces)
        if (in.chain && in.chain->Info(in.face)) atlas.Get(*in.chain, {in.face, 0});
    if (!atlas.lastError().empty()) {
        error = atlas.lastError();
        return false;
    }
    // Only the rows in use go into the picture.
    int atlasHeight = 1;
    // Finds the lowest row in use plus one spare row: a glyph at y = 90 with height 10 gives 101.
    for (const auto& [key, g] : atlas.glyphs()) atlasHeight = std::max(atlasHeight, g.y + g.h + 1);
    // Rounds up to a multiple of 4, so 101 becomes 104, but never beyond the rows the atlas really
    // has.
    atlasHeight = std::min((atlasHeight + 3) / 4 * 4, atlas.height());
    json jfaces = json::object();
    for (const BakeInput& in : faces) {
        const stbtt_fontinfo* info = in.chain ? in.chain->Info(in.face) : nullptr;
        if (!info) {
            error = "font " + in.name + ": not read from a font file";
            return false;
        }
        // The atlas is keyed by this identity together with the glyph index, so it is needed to
        // find the face's places.
        const void* identity = in.chain->Identity(in.face);
        const FaceMetrics m = in.chain->Metrics(in.face);
        json jf;
        jf["ascent"] = m.ascent;
        jf["descent"] = m.descent;
        jf["lineGap"] = m.lineGap;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
        // In the font's own units, where descent is normally negative: 800 and -200 give 1000. The
        // reader rejects a result that is not positive.
        jf["unitsHeight"] = ascent - descent;
        // The glyphs: .notdef (the missing-glyph box) and every baked code point the face has.
        std::vector<int> glyphs = {0};
        json cmap = json::array();
        // A glyph index of 0 means the face lacks the code point, so it gets no cmap entry.
        for (char32_t cp : codePoints)
            if (int g = stbtt_FindGlyphIndex(info, static_cast<int>(cp)); g > 0) {
                cmap.push_back({cp, g});
                glyphs.push_back(g);
            }
        // Several code points can share a glyph: 0, 36, 7, 36 becomes 0, 7, 36. The cmap keeps
        // every code point, while the tables below hold each glyph once.
        std::sort(glyphs.begin(), glyphs.end());
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
        json advance = json::array(), kern = json::array(), places = json::array();
        for (int g : glyphs) {
            int adv = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(info, g, &adv, &bearing);
            advance.push_back({g, adv});
            if (auto it = atlas.glyphs().find({identity, g}); it != atlas.glyphs().end()) {
                const AtlasGlyph& p = it->second;
                places.push_back({g, p.x, p.y, p.w, p.h, p.left, p.top});
            }
        }
        // Order matters in kerning, so every ordered pair is tried: 1,000 glyphs mean 1,000,000
        // lookups. Only non-zero values are stored, so a missing pair means no adjustment.
        for (int a : glyphs)
            for (int b : glyphs)
                if (int k = stbtt_GetGlyphKernAdvance(info, a, b); k != 0) kern.push_back({a, b, k});
        jf["cmap"] = std::move(cmap);
        jf["advance"] = std::move(advance);
        jf["kern"] = std::move(kern);
        jf["atlas"] = std::move(places);
        jfaces[in.name] = std::move(jf);
    }
    json j;
    // Records the trimmed height, which must equal that of the picture written below or the reader
    // refuses the pair.
    j["atlas"] = {{"file", "glyphs.png"}, {"width", atlas.width()}, {"height", atlasHeight}};
    j["faces"] = std::move(jfaces);
    // The picture goes first, so if it fails the existing JSON is not touched. Passing the smaller
    // height is what cuts off the unused rows; the row stride stays the full atlas width.
    if (!stbi_write_png((dir / "glyphs.png").string().c_str(), atlas.width(), atlasHeight, 1,
                        atlas.pixels().data(), atlas.width())) {
        error = "glyphs.png: cannot be written";
        return false;
    }
    return platform::WriteFileAtomically(dir / "glyphs.json", j.dump(), error);
}

}  // namespace clientui
