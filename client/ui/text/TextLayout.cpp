/*
 * Turns a UTF-8 string into positioned glyph quads for a box. LayoutText decodes the text into
 * items, TryFit breaks them into lines and checks them against the box, and best fit repeats that
 * at smaller sizes. The chosen lines are then aligned and walked with a pen, taking each glyph's
 * box from the atlas. Breaking and drawing measure through the same Measurer, so a line comes out
 * as wide as it was judged to be.
 */
#include "client/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "client/ui/text/Utf8.h"

namespace clientui {

using platform::TextAnchor;
using platform::Vec2;

namespace {

// Scripts written without spaces: a line may break between any two of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

struct Item {
    char32_t cp;
    GlyphRef glyph;
    bool missing;
};

struct Line {
    // Indexes into the item list, so they hold for that list alone.
    size_t begin = 0, end = 0;  // items, end exclusive, trailing spaces excluded
    float width = 0;
};

class Measurer {
  public:
    Measurer(const FontChain& chain, float size) : chain_(chain), size_(size) {}
    float Advance(const Item& it) const { return chain_.Advance(it.glyph, size_); }
    float Kern(const Item& a, const Item& b) const { return chain_.Kern(a.glyph, b.glyph, size_); }
    float Width(const std::vector<Item>& items, size_t begin, size_t end) const {
        float w = 0;
        for (size_t i = begin; i < end; ++i) {
            w += Advance(items[i]);
            if (i + 1 < end) w += Kern(items[i], items[i + 1]);
        }
        return w;
    }

  private:
    const FontChain& chain_;
    float size_;
};

std::vector<Line> BreakLines(const std::vector<Item>& items, const Measurer& m, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0;
    // Trailing spaces are cut before measuring, so they neither shift centred or right-aligned
    // text nor make a line count as too wide.
    auto close = [&](size_t end) {
        size_t e = end;
        while (e > start && items[e - 1].cp == U' ') --e;
        lines.push_back({start, e, m.Width(items, start, e)});
    };
    float width = 0;
    size_t lastBreak = 0;  // index after which the line may end; 0 = none yet
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == U'\n') {
            close(i);
            start = i + 1;
            width = 0;
            lastBreak = 0;
            continue;
        }
        float add = m.Advance(it) + (i > start ? m.Kern(items[i - 1], it) : 0.f);
        // A space never starts a new line; it hangs past the edge and is trimmed by close. The
        // test i > start keeps at least one item on a line, even in a box narrower than a glyph.
        if (wrap && maxWidth > 0 && i > start && it.cp != U' ' && width + add > maxWidth) {
            // With items 10 wide and a limit of 45, "ab cd" overflows at d (50). lastBreak is 3,
            // so "ab" closes at 20 and the new line starts at c.
            size_t cut = lastBreak > start ? lastBreak : i;  // a word longer than the line breaks inside
            close(cut);
            start = cut;
            while (start < items.size() && items[start].cp == U' ') ++start;
            // Measured afresh, because the items from the cut up to this one now belong to the new
            // line.
            width = m.Width(items, start, i + 1);
            lastBreak = 0;
            if (BreaksAnywhere(it.cp)) lastBreak = i + 1;
            continue;
        }
        width += add;
        if (it.cp == U' ' || it.cp == U'-' || BreaksAnywhere(it.cp)) lastBreak = i + 1;
        // Also allows a break before such a character, as between a Latin word and the CJK text
        // following it.
        if (i + 1 < items.size() && BreaksAnywhere(items[i + 1].cp)) lastBreak = i + 1;
    }
    // Runs for empty text too, so there is at least one line, and a final newline leaves an empty
    // one.
    close(items.size());
    return lines;
}

float LineHeight(const FontChain& chain, float size, float spacing) {
    // Metrics of the first face serve for the whole block, so line spacing stays even when some
    // glyphs come from other faces.
    FaceMetrics fm = chain.Metrics(0);
    return size * (fm.ascent - fm.descent + fm.lineGap) * spacing;
}

struct Fit {
    std::vector<Line> lines;
    bool fits;
};

Fit TryFit(const std::vector<Item>& items, const FontChain& chain, float size, const TextRequest& r) {
    Measurer m(chain, size);
    Fit f{BreakLines(items, m, r.box.x, r.wrap), true};
    float height = LineHeight(chain, size, r.lineSpacing) * static_cast<float>(f.lines.size());
    // Half a pixel of slack absorbs rounding. A side of 0 is not checked.
    if (r.box.y > 0 && height > r.box.y + 0.5f) f.fits = false;
    if (r.box.x > 0)
        for (const Line& l : f.lines)
            if (l.width > r.box.x + 0.5f) f.fits = false;
    return f;
}

}  // namespace

TextBlock LayoutText(const FontChain& chain, GlyphAtlas& atlas, const TextRequest& r) {
    TextBlock out;
    if (chain.faceCount() == 0 || r.fontSize <= 0) return out;
    std::vector<Item> items;
    for (char32_t cp : DecodeUtf8(r.text)) {
        if (cp == U'\r') continue;
        if (cp == U'\t') cp = U' ';
        // A newline gets a placeholder so that it is not counted as missing. BreakLines leaves it
        // out of the lines, so it is not drawn.
        GlyphRef g = cp == U'\n' ? GlyphRef{0, 0} : chain.Find(cp);
        bool missing = g.face < 0;
        if (missing) {
            g = chain.MissingGlyph();
            ++out.missingGlyphs;
        }
        items.push_back({cp, g, missing});
    }

    float size = r.fontSize;
    Fit fit = TryFit(items, chain, size, r);
    if (r.bestFit && !fit.fits) {
        // The largest whole size that fits, searched between the smallest allowed and the asked one.
        int lo = static_cast<int>(std::max(1.f, std::min(r.minSize, r.fontSize)));
        int hi = static_cast<int>(r.fontSize) - 1;
        Fit best = TryFit(items, chain, static_cast<float>(lo), r);
        float bestSize = static_cast<float>(lo);
        // The search relies on smaller sizes fitting whenever a larger one does. From 10 and 31 it
        // tries 20 first, then 25 or 14. If nothing fits, the result for the smallest size stays.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            Fit f = TryFit(items, chain, static_cast<float>(mid), r);
            if (f.fits) {
                best = std::move(f);
                bestSize = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        fit = std::move(best);
        size = bestSize;
    }
    out.fontSize = size;
    out.truncated = !fit.fits;

    const float lineHeight = LineHeight(chain, size, r.lineSpacing);
    FaceMetrics fm = chain.Metrics(0);
    size_t shown = fit.lines.size();
    if (r.truncate && r.box.y > 0) {
        // A box 100 high with lines of 32 has room for 3.
        auto room = static_cast<size_t>(std::floor((r.box.y + 0.5f) / lineHeight));
        shown = std::min(shown, std::max<size_t>(room, 1));  // the first line always shows (clipped)
    }
    out.lines = static_cast<int>(shown);
    const float blockHeight = lineHeight * static_cast<float>(shown);

    // Relies on the anchor values running row by row from upper left at 0, so 4 gives column 1 and
    // row 1.
    int col = static_cast<int>(r.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(r.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // y points up. A block of 64 centred in a box of 100 has its top at 82 and its bottom at 18; a
    // box height of 0 centres it on 0.
    float top = row == 0 ? r.box.y : row == 1 ? (r.box.y + blockHeight) * 0.5f : blockHeight;
    const float k = size / GlyphAtlas::kBaseSize;
    Measurer m(chain, size);
    for (size_t li = 0; li < shown; ++li) {
        const Line& line = fit.lines[li];
        float x = col == 0 ? 0.f : col == 1 ? (r.box.x - line.width) * 0.5f : r.box.x - line.width;
        // Half of the extra line height goes above the text. At size 32, line height 40 and ascent
        // 0.8 the first baseline is 4 + 25.6 below the top.
        float baseline = top - lineHeight * static_cast<float>(li) - (lineHeight - size) * 0.5f - fm.ascent * size;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = items[i];
            if (const AtlasGlyph* g = atlas.Get(chain, it.glyph); g && g->w > 0) {
                LaidGlyph lg;
                // Atlas boxes run downwards from the baseline and the quad upwards, so the signs
                // flip, and uvMin takes the box's last row.
                lg.min = {x + g->left * k, baseline - (g->top + static_cast<float>(g->h)) * k};
                lg.max = {x + (g->left + static_cast<float>(g->w)) * k, baseline - g->top * k};
                lg.uvMin = {static_cast<float>(g->x), static_cast<float>(g->y + g->h)};
                lg.uvMax = {static_cast<float>(g->x + g->w), static_cast<float>(g->y)};
                lg.missing = it.missing;
                out.glyphs.push_back(lg);
            }
            // The pen moves even when nothing was drawn, so spaces and glyphs the atlas could not
            // hold keep their room.
            x += m.Advance(it);
            if (i + 1 < line.end) x += m.Kern(it, items[i + 1]);
        }
    }
    if (shown < fit.lines.size()) out.truncated = true;
    return out;
}

}  // namespace clientui
