// Fonts, fallback and layout, with the Debian fonts the game ships with.
#include <gtest/gtest.h>

#include <fstream>

#include "../app/temp_dir.h"
#include "client/ui/draw/UiLook.h"
#include "client/ui/text/TextLayout.h"
#include "client/ui/text/TextSystem.h"
#include "client/ui/text/Utf8.h"

using namespace clientui;
using platform::TextAnchor;

namespace {

// The tests read the installed system fonts, so they need both files at these paths. The second is
// a collection, which is why a source carries a face number beside its path.
const std::string kNoto = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
const std::string kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Holds everything a layout call needs. A source that cannot be added leaves its message in errors
// and the rest are still tried, so a test can look at the failures and the working chain together.
struct Fonts {
    FontFiles files;
    FontChain chain;
    GlyphAtlas atlas;
    std::vector<std::string> errors;
    explicit Fonts(std::initializer_list<FontSource> sources) {
        for (const FontSource& s : sources) {
            std::string e;
            if (!chain.Add(s, files, e)) errors.push_back(e);
        }
    }
};

// Lays out one text with the fixture's fonts. The lower limit of 10 is the size that best fit may
// shrink to, which the shrinking test relies on.
TextBlock Lay(Fonts& f, std::string_view text, platform::Vec2 box, float size, TextAnchor align = TextAnchor::MiddleCenter,
              bool bestFit = false) {
    TextRequest r;
    r.text = text;
    r.box = box;
    r.fontSize = size;
    r.alignment = align;
    r.bestFit = bestFit;
    r.minSize = 10;
    return LayoutText(f.chain, f.atlas, r);
}

// Glyph quads carry the distance field's margin around the ink; these bounds leave it out.
float Margin(const TextBlock& b) {
    // The padding is given at the atlas's base size and scales with the text: a padding of 8 at a
    // base of 64 would be 4 units at size 32. The block's own font size is used, as best fit may
    // have made it smaller than requested.
    return GlyphAtlas::kPadding * b.fontSize / GlyphAtlas::kBaseSize;
}
// Smallest corner over all glyphs, margin taken off. A block without glyphs returns the huge start
// value, so callers need text that draws something.
platform::Vec2 InkMin(const TextBlock& b) {
    platform::Vec2 lo{1e9f, 1e9f};
    for (const auto& g : b.glyphs) lo = {std::min(lo.x, g.min.x + Margin(b)), std::min(lo.y, g.min.y + Margin(b))};
    return lo;
}
// The counterpart of InkMin: the margin is subtracted here because it lies outside the ink on this
// side.
platform::Vec2 InkMax(const TextBlock& b) {
    platform::Vec2 hi{-1e9f, -1e9f};
    for (const auto& g : b.glyphs) hi = {std::max(hi.x, g.max.x - Margin(b)), std::max(hi.y, g.max.y - Margin(b))};
    return hi;
}

}  // namespace

TEST(Utf8, MalformedBytesBecomeReplacementCharactersOneByteAtATime) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // One replacement per bad byte: E3 83 announces three bytes but has two, giving two marks, and
    // the surrogate's three bytes give three. C0 AF would be a slash in too many bytes. After a
    // broken lead the next byte is read afresh, so the A survives. Literals are split where a
    // following letter would be taken into the hex escape.
    const Case cases[] = {
        {"Level", U"Level"},
        {"\xE3\x83\xAC", U"\u30EC"},             // レ
        {"\xF0\x9F\x98\x80", U"\U0001F600"},     // four bytes
        {"a\xFF" "b", U"a\uFFFDb"},              // never a lead byte
        {"\xE3\x83", U"\uFFFD\uFFFD"},           // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xE3" "A", U"\uFFFDA"},                // continuation missing
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(FontChain, UnreadableFilesAreNamedAndTheNextFontServes) {
    TempDir dir;
    std::string broken = (dir.path() / "broken.ttf").string();
    std::ofstream(broken) << "this is not a font";
    // Two of the four sources fail. Face numbers count only the fonts that were added, so Noto
    // Sans becomes face 0 and the CJK font face 1, not 2 and 3.
    Fonts f({{(dir.path() / "missing.ttf").string(), 0}, {broken, 0}, {kNoto, 0}, {kCjk, 2}});
    ASSERT_EQ(f.errors.size(), 2u);
    EXPECT_NE(f.errors[0].find("missing.ttf"), std::string::npos);
    EXPECT_NE(f.errors[1].find("broken.ttf"), std::string::npos);
    ASSERT_EQ(f.chain.faceCount(), 2u);
    EXPECT_EQ(f.chain.Find(U'L').face, 0);
    EXPECT_EQ(f.chain.Find(U'\u30EC').face, 1);  // レ falls through to the CJK face
    // A private-use code point that neither font has; -1 says no face can draw it.
    EXPECT_EQ(f.chain.Find(U'\U0010FFFD').face, -1);
}

TEST(FontChain, CollectionFacesOutOfRangeAreRefused) {
    FontFiles files;
    FontChain chain;
    std::string e;
    EXPECT_FALSE(chain.Add({kCjk, 42}, files, e));
    EXPECT_NE(e.find("no face 42"), std::string::npos);
    // The refusal leaves the chain usable: the same file is accepted with a face it does have.
    EXPECT_TRUE(chain.Add({kCjk, 0}, files, e)) << e;
}

TEST(TextLayout, MissingGlyphsAreCountedAndDrawnAsTheBox) {
    Fonts f({{kNoto, 0}});
    // The middle character has no glyph, yet the block keeps three entries, so the A and the B
    // stay in their places around the box.
    TextBlock b = Lay(f, "A\U0010FFFDB", {400, 80}, 40);
    EXPECT_EQ(b.missingGlyphs, 1);
    ASSERT_EQ(b.glyphs.size(), 3u);
    EXPECT_TRUE(b.glyphs[1].missing);
}

TEST(TextLayout, AlignmentPlacesTheInkInTheBox) {
    Fonts f({{kNoto, 0}});
    const platform::Vec2 box{400, 200};
    struct Case {
        TextAnchor anchor;
        int col, row;  // 0 left/lower, 1 centre, 2 right/upper
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 2},   {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 0},  {TextAnchor::UpperRight, 2, 2},
                          {TextAnchor::LowerLeft, 0, 0},   {TextAnchor::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        TextBlock b = Lay(f, "Level", box, 40, c.anchor);
        // The ink is measured rather than the quads, whose margin would otherwise count as part of
        // the text. One unit of slack is allowed at each edge.
        platform::Vec2 lo = InkMin(b), hi = InkMax(b);
        float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
        EXPECT_GE(lo.x, -1) << static_cast<int>(c.anchor);
        EXPECT_LE(hi.x, box.x + 1);
        EXPECT_GE(lo.y, -1);
        EXPECT_LE(hi.y, box.y + 1);
        // The centre of the ink is sorted into thirds of the box: across 400 units, below 133.3 is
        // left and above 266.7 is right. For rows the limits are 66.7 and 133.3 of 200, with y
        // growing upwards, so row 2 is the top.
        EXPECT_EQ(cx < box.x / 3 ? 0 : cx > box.x * 2 / 3 ? 2 : 1, c.col) << static_cast<int>(c.anchor);
        EXPECT_EQ(cy < box.y / 3 ? 0 : cy > box.y * 2 / 3 ? 2 : 1, c.row) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, KerningPullsPairsTogether) {
    Fonts f({{kNoto, 0}});
    TextBlock pair = Lay(f, "AV", {0, 0}, 100);
    TextBlock a = Lay(f, "A", {0, 0}, 100), v = Lay(f, "V", {0, 0}, 100);
    float pairWidth = InkMax(pair).x - InkMin(pair).x;
    // The two separate ink widths leave out the space around each letter, so a pair set without
    // kerning would not come out narrower than their sum. The 2 units keep rounding from passing
    // as kerning.
    float apart = (InkMax(a).x - InkMin(a).x) + (InkMax(v).x - InkMin(v).x);
    EXPECT_LT(pairWidth, apart - 2);
}

TEST(TextLayout, LongTextWrapsTruncatesOrShrinksAsAsked) {
    Fonts f({{kNoto, 0}, {kCjk, 0}});
    const std::string longText = "Tap the button to add another soldier to your army";
    TextBlock wrapped = Lay(f, longText, {300, 400}, 32);
    EXPECT_GT(wrapped.lines, 1);
    EXPECT_FALSE(wrapped.truncated);
    EXPECT_LE(InkMax(wrapped).x, 301);

    // The same text and size in a lower box: lines that do not fit are cut and the block says so.
    TextBlock cut = Lay(f, longText, {300, 50}, 32);  // room for one line
    EXPECT_EQ(cut.lines, 1);
    EXPECT_TRUE(cut.truncated);

    // With best fit the same box makes the text smaller instead, staying between the minimum of 10
    // and the requested 32. The small tolerances allow for the edge of the ink.
    TextBlock fit = Lay(f, longText, {300, 50}, 32, TextAnchor::MiddleCenter, true);
    EXPECT_LT(fit.fontSize, 32);
    EXPECT_GE(fit.fontSize, 10);
    EXPECT_GE(InkMin(fit).y, -2);
    EXPECT_LE(InkMax(fit).y, 52);
    EXPECT_LE(InkMax(fit).x, 301);

    // Japanese has no spaces: it breaks between characters.
    TextBlock cjk = Lay(f, "\u5175\u58EB\u3092\u8FFD\u52A0\u3059\u308B\u306B\u306F\u30BF\u30C3\u30D7", {150, 400}, 32);
    // Twelve full-width characters at size 32 need about 384 units, far more than the 150 of the
    // box, so a layout that broke only at spaces would run out of it.
    EXPECT_GT(cjk.lines, 1);
    EXPECT_LE(InkMax(cjk).x, 151);
}

TEST(TextSystem, ShippedFontFileCoversEveryGameLanguage) {
    TextSystem text;
    std::string error;
    ASSERT_TRUE(text.Load(DefaultUiContentDir() / "fonts.json", error)) << error;
    // A word of each language's own script.
    const std::pair<const char*, const char*> samples[] = {
        {"English", "Level"},          {"Vietnamese", "C\u1EA5p \u0111\u1ED9"}, {"Japanese", "\u30EC\u30D9\u30EB"},
        {"Portuguese", "N\u00EDvel"},  {"Spanish", "D\u00EDa"},                  {"Chinese", "\u7B49\u7EA7"},
        {"Korean", "\uB808\uBCA8"},    {"Russian", "\u0423\u0440\u043E\u0432\u0435\u043D\u044C"},
        {"German", "Stra\u00DFe"},     {"French", "Niveau \u00E9"},              {"Indonesian", "Hari"},
        {"Italian", "Livello"}};
    // Each sample is laid out in both weights through the chain for its language, so a bold face
    // that lacks a script fails even where the regular one has it.
    for (const auto& [language, sample] : samples)
        for (const char* weight : {"regular", "bold"}) {
            const FontChain& chain = text.Chain(weight, language);
            TextRequest r;
            r.text = sample;
            TextBlock b = LayoutText(chain, text.atlas(), r);
            EXPECT_EQ(b.missingGlyphs, 0) << language << " " << weight;
            // Without this an empty block would pass, as it has no missing glyphs either.
            EXPECT_FALSE(b.glyphs.empty()) << language;
        }
    EXPECT_TRUE(text.problems().empty()) << text.problems().front();
}
