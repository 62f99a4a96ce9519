/*
 * Turns glyph outlines into signed distance fields and packs them into one growing single-channel
 * picture. Get looks a glyph up by face identity and number; on a miss it rasterises the outline,
 * measures distances to the ink edge, reserves a box and copies the field in. An atlas made
 * beforehand comes in through LoadBaked and then AddBakedGlyph, in that order, since LoadBaked
 * empties the glyph table. Changes to the pixels raise version_.
 */
#include "client/ui/text/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clientui {

// width_ and height_ are declared before pixels_, so the buffer is sized from the limited values
// and not from the arguments.
GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(std::max(64, width)),
      height_(std::clamp(height, 64, kMaxHeight)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

// Packs boxes left to right on shelves as high as their tallest box, with one empty texel between
// neighbours so that filtering does not mix glyphs.
bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    if (w + 2 > width_) return false;
    if (shelfX_ + w + 1 > width_) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    // Just the height grows. The row length stays the same, so texels already written keep their
    // offsets and places handed out earlier remain right.
    while (shelfY_ + h + 1 > height_) {
        if (height_ * 2 > kMaxHeight) return false;
        height_ *= 2;  // rows below the old height start empty
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

namespace {

// Squared distance transform of one row or column (Felzenszwalb and Huttenlocher).
void Transform1D(const float* f, int n, float* d, int* v, float* z) {
    constexpr float kInf = 1e20f;
    // v holds the positions of the parabolas that form the lower envelope so far, and z[k] to z[k
    // + 1] is the stretch where parabola k is lowest.
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        float s = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
                  static_cast<float>(2 * q - 2 * v[k]);
        // The new parabola hides the last one, which is dropped. k cannot fall below 0: the
        // divisor is at least 2, so s stays near -5e19 at the lowest, above z[0] at -1e20.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
                static_cast<float>(2 * q - 2 * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Squared distance of every pixel to the nearest pixel where `seed` is set.
std::vector<float> DistanceTo(const std::vector<bool>& seed, int w, int h) {
    constexpr float kInf = 1e20f;
    std::vector<float> grid(seed.size());
    for (size_t i = 0; i < seed.size(); ++i) grid[i] = seed[i] ? 0.f : kInf;
    int n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    // Columns first, then rows over the column results: the squared vertical and horizontal
    // distances add up, so two 1D passes give the exact 2D distance.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y * w + x)];
        Transform1D(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y * w + x)] = d[static_cast<size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        Transform1D(&grid[static_cast<size_t>(y * w)], w, d.data(), v.data(), z.data());
        std::copy_n(d.data(), w, &grid[static_cast<size_t>(y * w)]);
    }
    return grid;
}

}  // namespace

void GlyphAtlas::LoadBaked(int width, int height, std::vector<uint8_t> pixels) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    glyphs_.clear();
    // New glyphs (of a face read from a file after all) go below the baked ones.
    shelfX_ = 1;
    // The shelf starts at the very bottom, so the next Reserve must double the height. Above 2048
    // baked rows that would pass kMaxHeight and is refused.
    shelfY_ = height_;
    shelfH_ = 0;
    ++version_;
}

void GlyphAtlas::AddBakedGlyph(const void* faceIdentity, int glyph, const AtlasGlyph& place) {
    glyphs_[{faceIdentity, glyph}] = place;
}

// The pointer leads into a std::map, so it survives later insertions and ends with LoadBaked,
// which clears the map.
const AtlasGlyph* GlyphAtlas::Get(const FontChain& chain, GlyphRef g) {
    const void* identity = chain.Identity(g.face);
    if (!identity) return nullptr;
    auto key = std::make_pair(identity, g.glyph);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // A baked face has no outlines: a glyph not baked is not drawn.
    const stbtt_fontinfo* info = chain.Info(g.face);
    if (!info) return nullptr;

    // The glyph's coverage at twice the base size (stb rasterises TrueType and CFF outlines alike),
    // turned into a distance field and brought down to the base size.
    constexpr int kSuper = 2;
    AtlasGlyph out;
    const float scale = chain.ScaleFor(g.face, kBaseSize) * kSuper;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, g.glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph without ink skips this block but is still stored with w == 0, so it is not measured
    // again and takes no room.
    if (x1 > x0 && y1 > y0) {
        const int pad = kPadding * kSuper;
        int W = x1 - x0 + 2 * pad, H = y1 - y0 + 2 * pad;
        // Rounded up to even so that it halves exactly: ink 41 wide plus 2 * 16 padding is 73,
        // then 74, giving 37 texels.
        W += W % kSuper;
        H += H % kSuper;
        std::vector<uint8_t> cover(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
        stbtt_MakeGlyphBitmap(info, &cover[static_cast<size_t>(pad * W + pad)], x1 - x0, y1 - y0, W, scale, scale,
                              g.glyph);
        std::vector<bool> inside(cover.size()), outside(cover.size());
        for (size_t i = 0; i < cover.size(); ++i) {
            inside[i] = cover[i] >= 128;
            outside[i] = !inside[i];
        }
        std::vector<float> toInside = DistanceTo(inside, W, H), toOutside = DistanceTo(outside, W, H);
        const int w = W / kSuper, h = H / kSuper;
        std::vector<uint8_t> field(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int sy = 0; sy < kSuper; ++sy)
                    for (int sx = 0; sx < kSuper; ++sx) {
                        size_t i = static_cast<size_t>((y * kSuper + sy) * W + x * kSuper + sx);
                        // Positive inside, in super-sampled pixels from the edge between pixel centres.
                        sum += inside[i] ? std::sqrt(toOutside[i]) - 0.5f : 0.5f - std::sqrt(toInside[i]);
                    }
                // The mean of the four samples, then from super-sampled to base pixels. One base
                // pixel outside the ink gives 128 - 16 = 112, and 8 pixels outside gives 0.
                float base = sum / (kSuper * kSuper) / kSuper;
                float value = kOnEdge + base * kPerPixel;
                field[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(std::clamp(value, 0.f, 255.f));
            }
        int x = 0, y = 0;
        // Nothing is stored on failure, so the glyph is tried again at the next call, while the
        // message is set once.
        if (!Reserve(w, h, x, y)) {
            if (!reportedFull_)
                lastError_ = "glyph atlas full: glyphs beyond " + std::to_string(glyphs_.size()) + " are not drawn";
            reportedFull_ = true;
            return nullptr;
        }
        for (int row = 0; row < h; ++row)
            std::memcpy(&pixels_[static_cast<size_t>(y + row) * static_cast<size_t>(width_) + static_cast<size_t>(x)],
                        &field[static_cast<size_t>(row * w)], static_cast<size_t>(w));
        out = {x, y, w, h, static_cast<float>(x0 - pad) / kSuper, static_cast<float>(y0 - pad) / kSuper};
        ++version_;
    }
    return &glyphs_.emplace(key, out).first->second;
}

}  // namespace clientui
