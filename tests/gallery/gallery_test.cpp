// The screens as a player sees them: the gallery photographed under Xvfb with software GL, then
// the pictures checked pixel by pixel. Runs from scripts/test-gallery.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "../app/temp_dir.h"
#include "client/GalleryPasses.h"
#include "client/ui/gallery/Gallery.h"
#include "client/ui/gallery/OffscreenGl.h"
#include "client/ui/gl/GlApi.h"
#include "client/ui/gl/UiRenderer.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"
#include "tests/client/PictureCheck.h"

using namespace clientui;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[static_cast<size_t>((y * w + x) * 4)]; }
};

Picture Load(const std::string& file) {
    Picture p;
    int n = 0;
    if (unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 4)) {
        p.rgba.assign(data, data + static_cast<size_t>(p.w * p.h * 4));
        stbi_image_free(data);
    }
    return p;
}

// Screen rectangles are y-up from the bottom; picture rows run from the top.
template <class Fn>
void ForEachPixel(const Picture& p, platform::Rect r, Fn fn) {
    int x0 = std::max(0, static_cast<int>(r.min.x)), x1 = std::min(p.w, static_cast<int>(std::ceil(r.max().x)));
    int y0 = std::max(0, static_cast<int>(r.min.y)), y1 = std::min(p.h, static_cast<int>(std::ceil(r.max().y)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) fn(x, y, p.at(x, p.h - 1 - y));
}

bool IsPureBlue(const uint8_t* px) {
    return px[0] < 40 && px[1] < 40 && px[2] > 200;
}

// One gallery run shared by every test here: it plays the game twice.
struct GalleryRun {
    TempDir dir;
    GalleryResult result;
    std::map<std::string, const GalleryShot*> byName;
    GalleryRun() {
        app::Options game;
        game.dataDir = (dir.path() / "data").string();
        result = RunGallery(game, (dir.path() / "shots").string(), {"English", "Japanese"}, {},
                            client::MakeGalleryPasses().shapes);
        for (const GalleryShot& s : result.shots) byName[s.name] = &s;
    }
    const GalleryShot* Shot(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    }
};

GalleryRun& Gallery() {
    static auto* run = new GalleryRun();
    return *run;
}

}  // namespace

TEST(Gallery, EveryScreenStateIsPhotographedInBothLanguages) {
    GalleryRun& run = Gallery();
    ASSERT_TRUE(run.result.error.empty()) << run.result.error;
    for (const char* lang : {"en_", "ja_"})
        for (const char* state : {"home", "run", "prebattle_face_video", "prebattle_face_coins", "battle", "victory",
                                  "victory_zone0", "victory_zone1", "victory_zone2", "victory_zone3", "victory_zone4",
                                  "victory_zone5", "victory_zone6", "defeat_merge", "defeat_run", "no_network",
                                  "settings", "daily_gift", "hero_cards", "reinforcements", "reinforcements_ranged", "extra_coin",
                                  "bonus_boxes", "bonus_boxes_open", "new_hero", "rate_us", "cross_promotion",
                                  "daily_gift_thanks", "online_reward_thanks"})
            EXPECT_TRUE(run.Shot(std::string(lang) + state)) << lang << state;
}

TEST(Gallery, PicturesAreNotBlank) {
    for (const GalleryShot& shot : Gallery().result.shots) {
        Picture p = Load(shot.file);
        ASSERT_EQ(p.w, 720) << shot.file;
        ASSERT_EQ(p.h, 1280) << shot.file;
        // Many distinct colours: more than a cleared screen or a lone rectangle.
        std::map<uint32_t, int> colours;
        for (size_t i = 0; i < p.rgba.size(); i += 4 * 37)
            ++colours[(p.rgba[i] >> 4) << 8 | (p.rgba[i + 1] >> 4) << 4 | (p.rgba[i + 2] >> 4)];
        EXPECT_GT(colours.size(), 20u) << shot.name;
    }
}

// The new-hero card's hero and the reinforcement offer's unit: lit, where the screen placed them,
// over their panel (a model behind the panel, or not drawn, leaves the panel's art there).
TEST(Gallery, ModelsStandingOnTheScreensAreDrawnLitInTheirPlace) {
    GalleryRun& run = Gallery();
    for (const char* name : {"en_new_hero", "ja_new_hero", "en_reinforcements", "en_reinforcements_ranged"}) {
        const GalleryShot* shot = run.Shot(name);
        ASSERT_NE(shot, nullptr) << name;
        ASSERT_FALSE(shot->shapes.empty()) << name << ": no model on the screen";
        // The body is the first shape; its middle half is filled by it.
        const platform::Rect box = client::testing::BoxOf(shot->shapes.front());
        const platform::Rect middle{box.min + box.size * 0.25f, box.size * 0.5f};
        const auto look = client::testing::LookIn(client::testing::Picture::Read(shot->file), middle,
                                                  shot->shapes.front().color);
        EXPECT_GT(look.like, look.pixels * 8 / 10) << name << ": the model's colour is missing from its place";
        EXPECT_GT(look.brightest - look.darkest, 0.1f) << name << ": drawn flat, not lit";
    }
    // The two kinds of reinforcement have models of their own.
    EXPECT_NE(run.Shot("en_reinforcements")->shapes.front().color,
              run.Shot("en_reinforcements_ranged")->shapes.front().color);
}

TEST(Gallery, TextsStayInsideTheirWidgets) {
    for (const GalleryShot& shot : Gallery().result.shots)
        for (const TextRecord& t : shot.texts) {
            if (t.ink.Empty()) continue;
            // The ink lies within what it was clipped to, and that within the widget plus its outline.
            platform::Rect allowed{{t.box.min.x - 12, t.box.min.y - 12}, {t.box.size.x + 24, t.box.size.y + 24}};
            platform::Rect drawn = t.ink.Intersection(t.clip);
            EXPECT_TRUE(drawn.Empty() || allowed.Intersection(drawn).size == drawn.size)
                << shot.name << " text drawn outside its box";
        }
}

// The highlighted zone label is the only pure blue on the victory screen: its pixels lie inside that
// label's rectangle and nowhere far from it.
TEST(Gallery, HighlightedZoneLabelPixelsLandInItsRectangle) {
    int checked = 0;
    for (const GalleryShot& shot : Gallery().result.shots) {
        if (shot.name.find("victory_zone") == std::string::npos) continue;
        const TextRecord* label = nullptr;
        for (size_t i = 0; i < shot.texts.size(); ++i)
            if (shot.textColors[i] == platform::Color{0, 0, 1, 1}) label = &shot.texts[i];
        ASSERT_NE(label, nullptr) << shot.name;
        Picture p = Load(shot.file);
        int inside = 0, farOutside = 0;
        platform::Rect near{{label->box.min.x - 16, label->box.min.y - 16},
                            {label->box.size.x + 32, label->box.size.y + 32}};
        ForEachPixel(p, label->box, [&](int, int, const uint8_t* px) { inside += IsPureBlue(px); });
        ForEachPixel(p, {{0, 0}, {720, 1280}}, [&](int x, int y, const uint8_t* px) {
            if (IsPureBlue(px) && !near.Contains({static_cast<float>(x), static_cast<float>(y)})) ++farOutside;
        });
        EXPECT_GT(inside, 40) << shot.name;
        EXPECT_EQ(farOutside, 0) << shot.name;
        ++checked;
    }
    EXPECT_EQ(checked, 14);
}

TEST(Gallery, EverySpriteTheScreensAskForIsInTheArtSet) {
    // The gallery's renderer logged nothing: checked through a fresh look that draws the same names.
    GalleryRun& run = Gallery();
    ASSERT_FALSE(run.result.shots.empty());
    std::set<std::string> missing;
    for (const GalleryShot& s : run.result.shots) missing.insert(s.missingSprites.begin(), s.missingSprites.end());
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

// The Japanese level line shows real glyphs, not the font's missing-glyph boxes: its pixels differ
// clearly from the same line drawn with characters no font has.
TEST(Gallery, JapaneseLevelTextIsDrawnWithRealGlyphs) {
    GalleryRun& run = Gallery();
    const GalleryShot* shot = run.Shot("ja_home");
    ASSERT_NE(shot, nullptr);
    const TextRecord* level = nullptr;
    for (size_t i = 0; i < shot->texts.size(); ++i)
        if (shot->textStrings[i].find("\u30EC\u30D9\u30EB") != std::string::npos) level = &shot->texts[i];
    ASSERT_NE(level, nullptr) << "no Japanese level line on the home screen";
    EXPECT_EQ(level->missingGlyphs, 0);

    // The same box drawn with three characters that no font has.
    OffscreenGl gl;
    std::string error;
    ASSERT_TRUE(gl.Open(720, 1280, error)) << error;
    platform::World world;
    platform::GameObject* canvas = platform::Ui::CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* go = platform::Ui::CreateObject("Boxes", canvas);
    auto* rt = go->GetComponent<platform::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = level->box.min;
    rt->sizeDelta = level->box.size;
    auto* text = go->AddComponent<platform::Text>();
    text->text = "\U0010FFFD\U0010FFFD\U0010FFFD 1";
    text->fontSize = static_cast<int>(std::lround(level->fontSize));
    UiRenderer ui;
    ASSERT_TRUE(ui.Init(DefaultUiContentDir(), error)) << error;
    gl.Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render({0, 0, 720, 1280});
    std::vector<uint8_t> boxes = gl.Read();

    Picture real = Load(shot->file);
    int ink = 0, differ = 0, total = 0;
    ForEachPixel(real, level->box, [&](int x, int y, const uint8_t* px) {
        const uint8_t* b = &boxes[static_cast<size_t>(((1279 - y) * 720 + x) * 4)];
        bool realInk = px[0] > 200 && px[1] > 200 && px[2] > 200;  // white glyph fill
        bool boxInk = b[0] > 200 && b[1] > 200 && b[2] > 200;
        ink += realInk;
        differ += realInk != boxInk;
        ++total;
    });
    EXPECT_GT(ink, 150);
    EXPECT_GT(differ, ink / 3) << "the level line looks like missing-glyph boxes";
}
