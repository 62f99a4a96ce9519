// The web build's baked fonts must lay text out exactly as the font files do, and a broken bake
// must be refused with its file named, not drawn as garbage.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "../app/temp_dir.h"
#include "client/ui/draw/UiLook.h"
#include "client/ui/text/BakedFont.h"
#include "client/ui/text/TextLayout.h"
#include "client/ui/text/TextSystem.h"
#include "client/ui/text/Utf8.h"

using namespace clientui;

namespace {

// The mix covers kerning pairs, a two-byte sign and several scripts. The literal is split before
// the 3 because a hex escape takes every hex digit that follows, and \xB73 would not fit in one
// byte.
const std::vector<std::string> kTexts = {"Level 12",
                                         "+5 x2 \xC3\xB7"
                                         "3",
                                         "AVATAR Wave",
                                         "\u30EC\u30D9\u30EB",
                                         "\uB808\uBCA8 \uBC1B\uAE30",
                                         "\u0423\u0440\u043E\u0432\u0435\u043D\u044C",
                                         "C\u1EA5p \u0111\u1ED9"};
const std::vector<std::string> kLanguages = {"English", "Japanese", "Korean"};
const std::vector<std::string> kWeights = {"regular", "bold"};

// A bake of kTexts from the shipped font file, written into a temp folder as the web build has it.
class BakedFonts : public ::testing::Test {
  protected:
    // Builds the reference and the bake from the same live atlas. Warming has to come before the
    // faces and the atlas are read, since the bake is made from what those hold at that moment. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(live_.Load(DefaultUiContentDir() / "fonts.json", error)) << error;
        live_.Warm(kTexts, kLanguages, kWeights);
        // The set drops repeats and hands the code points over in ascending order.
        std::set<char32_t> cps;
        for (const std::string& t : kTexts)
            for (char32_t cp : DecodeUtf8(t)) cps.insert(cp);
        std::vector<BakeInput> faces;
        std::set<std::string> seen;
        // Several chains can use the same font entry; only its first use is added, so a face is
        // baked once.
        for (const auto& use : live_.faceUses())
            if (seen.insert(use.entry).second) faces.push_back({use.entry, use.chain, use.face});
        ASSERT_TRUE(WriteBakedFonts(faces, {cps.begin(), cps.end()}, live_.atlas(), dir_.path(), error))
            << error;
        std::ifstream in(DefaultUiContentDir() / "fonts.json");
        const nlohmann::json source = nlohmann::json::parse(in);
        // The new fonts.json names the glyph table and copies the chains unchanged, so both
        // systems resolve a weight and language through the same fallback order.
        Write("fonts.json", nlohmann::json{{"baked", "glyphs.json"}, {"chains", source["chains"]}}.dump());
    }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it. An existing file is replaced.
        std::ofstream(dir_.path() / name) << text;
    }
    nlohmann::json Table() {
        std::ifstream in(dir_.path() / "glyphs.json");
        return nlohmann::json::parse(in);
    }

    TextSystem live_;
    TempDir dir_;
};

TEST_F(BakedFonts, LayOutTextAsTheFontFilesDo) {
    TextSystem baked;
    std::string error;
    ASSERT_TRUE(baked.Load(dir_.path() / "fonts.json", error)) << error;
    // Makes sure the baked path was taken; had the font files been opened instead, the comparison
    // would prove nothing about the bake.
    ASSERT_TRUE(baked.baked());
    for (const std::string& language : kLanguages)
        for (const std::string& weight : kWeights)
            for (const std::string& text : kTexts) {
                TextRequest r;
                r.text = text;
                r.fontSize = 30;
                // A narrow box brings line breaking into the comparison, not just glyph positions.
                r.box = {120, 200};
                const TextBlock want = LayoutText(live_.Chain(weight, language), live_.atlas(), r);
                const TextBlock got = LayoutText(baked.Chain(weight, language), baked.atlas(), r);
                const std::string what = language + " " + weight + " \"" + text + "\"";
                // Equal counts are required before the loop, which indexes both glyph lists with
                // the same i.
                ASSERT_EQ(got.glyphs.size(), want.glyphs.size()) << what;
                EXPECT_EQ(got.lines, want.lines) << what;
                EXPECT_EQ(got.missingGlyphs, want.missingGlyphs) << what;
                for (size_t i = 0; i < want.glyphs.size(); ++i) {
                    // Positions and texture coordinates are compared exactly, without a tolerance:
                    // the bake has to keep the metrics and the atlas placement without rounding.
                    EXPECT_EQ(got.glyphs[i].min, want.glyphs[i].min) << what << " glyph " << i;
                    EXPECT_EQ(got.glyphs[i].max, want.glyphs[i].max) << what << " glyph " << i;
                    EXPECT_EQ(got.glyphs[i].uvMin, want.glyphs[i].uvMin) << what << " glyph " << i;
                }
            }
    // The atlas texels are the same too.
    const auto& a = live_.atlas().pixels();
    const auto& b = baked.atlas().pixels();
    // The live atlas may be the larger one, so only as many bytes as the bake holds are compared,
    // from the start. The size check also keeps std::equal from reading past the end of the live
    // pixels.
    ASSERT_GE(a.size(), b.size());
    EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin()));
    EXPECT_TRUE(baked.problems().empty());
}

TEST_F(BakedFonts, ACharacterNotBakedIsAMissingGlyph) {
    TextSystem baked;
    std::string error;
    ASSERT_TRUE(baked.Load(dir_.path() / "fonts.json", error)) << error;
    TextRequest r;
    r.text = "Lv\u4E07";  // the CJK character was not in the baked texts
    const TextBlock b = LayoutText(baked.Chain("regular", "English"), baked.atlas(), r);
    // The L and the v are in the baked texts, so only the third glyph is missing; it still takes a
    // place in the block instead of being dropped.
    EXPECT_EQ(b.missingGlyphs, 1);
    ASSERT_EQ(b.glyphs.size(), 3u);
    EXPECT_TRUE(b.glyphs[2].missing);
}

TEST_F(BakedFonts, ABrokenBakeIsRefusedNamingTheFile) {
    const nlohmann::json good = Table();
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* expect;  // part of the error
    };
    // Each case breaks one thing in an otherwise good table and leaves the picture on disk alone.
    // Halving the height makes the table disagree with its picture, and 1 << 20 (1048576) puts a
    // glyph far beyond the atlas edge.
    const std::vector<Case> cases = {
        {"picture outside the folder", [](nlohmann::json& j) { j["atlas"]["file"] = "../glyphs.png"; },
         "beside"},
        {"picture missing", [](nlohmann::json& j) { j["atlas"]["file"] = "none.png"; }, "none.png"},
        {"size not the picture's",
         [](nlohmann::json& j) { j["atlas"]["height"] = j["atlas"]["height"].get<int>() / 2; },
         "glyphs.json"},
        {"glyph outside the atlas",
         [](nlohmann::json& j) { j["faces"]["NotoSans-Regular.ttf"]["atlas"][0][1] = 1 << 20; },
         "outside the atlas"},
        {"no faces", [](nlohmann::json& j) { j.erase("faces"); }, "glyphs.json"},
        {"a number as text", [](nlohmann::json& j) { j["faces"]["NotoSans-Regular.ttf"]["ascent"] = "high"; },
         "glyphs.json"},
    };
    for (const Case& c : cases) {
        // Every case starts from a copy of the good table, so the changes do not add up and an
        // error belongs to the case that is named.
        nlohmann::json j = good;
        c.change(j);
        Write("glyphs.json", j.dump());
        TextSystem t;
        std::string error;
        EXPECT_FALSE(t.Load(dir_.path() / "fonts.json", error)) << c.what;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
    // Text that stops in the middle is not JSON at all, unlike the cases above, which parse but
    // hold wrong content. It too must come back as an error naming the file, not as an exception.
    Write("glyphs.json", "{\"atlas\": ");
    TextSystem t;
    std::string error;
    EXPECT_FALSE(t.Load(dir_.path() / "fonts.json", error));
    EXPECT_NE(error.find("glyphs.json"), std::string::npos) << error;
}

}  // namespace
