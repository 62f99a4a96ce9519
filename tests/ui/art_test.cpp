// The art set and the theme: recipes draw, bad entries are named, unknown sprites stand out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/ui/draw/UiLook.h"

using namespace clientui;
using nlohmann::json;

// Colour text is either a hash with six or eight hex digits or a name set beforehand; anything
// else resolves to no value instead of a default colour.
TEST(Palette, ColoursAreHexOrNames) {
    Palette p;
    p.Set("gold", {1, 0.5f, 0, 1});
    struct Case {
        const char* text;
        bool ok;
        platform::Color c;
    };
    // Six digits mean full alpha, and a last pair of 80 is 128 of 255, about 0.5. The refused ones
    // have five digits, letters that are not hex, and a name nobody set.
    const Case cases[] = {{"#FF0000", true, {1, 0, 0, 1}}, {"#00000080", true, {0, 0, 0, 128 / 255.f}},
                          {"gold", true, {1, 0.5f, 0, 1}}, {"#12345", false, {}},
                          {"#GG0000", false, {}},          {"silver", false, {}}};
    for (const Case& c : cases) {
        auto got = p.Resolve(c.text);
        // This must stop the test on a mismatch, because the value is dereferenced below.
        ASSERT_EQ(got.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*got, c.c) << c.text;
        }
    }
}

TEST(ArtSet, ShippedRecipesDrawWithoutProblems) {
    UiLook look;
    look.Load(DefaultUiContentDir());
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(look.problems.empty()) << look.problems.front();
    // What the issue names as the game's look.
    for (const char* name : {"coin", "star", "lock", "hand", "heart", "icon_sword", "icon_bow", "btn_green",
                             "lucky_bar", "needle", "daily_cell", "daily_cell_today", "daily_cell_claimed"})
        EXPECT_TRUE(look.art.Has(name)) << name;
    // A drawn sprite has ink; a nine-slice one keeps its border.
    const SpriteInfo& coin = look.art.Find("coin");
    // Pixels are four bytes each, row by row, with alpha last: in an atlas 64 wide, pixel (2, 1)
    // has its alpha at (64 + 2) * 4 + 3 = 267. Values up to 200 are left out, so soft edges do not
    // count as ink.
    int opaque = 0;
    for (int y = coin.y; y < coin.y + coin.h; ++y)
        for (int x = coin.x; x < coin.x + coin.w; ++x)
            opaque += look.art.pixels()[static_cast<size_t>((y * look.art.width() + x) * 4 + 3)] > 200;
    EXPECT_GT(opaque, coin.w * coin.h / 2);
    EXPECT_GT(look.art.Find("btn_green").slice, 0);
}

TEST(ArtSet, BadRecipesAreNamedAndUnknownNamesDrawThePlaceholder) {
    Palette palette;
    palette.Set("ink", {0, 0, 0, 1});
    ArtSet art;
    std::vector<std::string> problems;
    art.Build(json::parse(R"({"sprites": {
        "good":   {"size": [8, 8], "shapes": [{"circle": [4, 4, 3], "fill": "ink"}]},
        "badcol": {"size": [8, 8], "shapes": [{"circle": [4, 4, 3], "fill": "nocolour"}]},
        "badshape": {"size": [8, 8], "shapes": [{"blob": [1]}]},
        "short":  {"size": [8, 8], "shapes": [{"rect": [1, 2]}]},
        "huge":   {"size": [5000, 8], "shapes": []},
        "alias":  {"alias": "good"},
        "dangling": {"alias": "nothing"}
    }})"),
              palette, problems);
    // Five of the seven recipes are bad, one problem each; "good" and its alias add none.
    ASSERT_EQ(problems.size(), 5u);
    for (const char* name : {"badcol", "badshape", "short", "huge", "dangling"}) {
        bool named = false;
        // The name is searched for with its quotes, so a message that merely contains the word
        // "short" does not pass.
        for (const auto& p : problems) named = named || p.find(std::string("\"") + name + "\"") != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
    EXPECT_TRUE(art.Has("good"));
    // An alias points at the same place in the atlas as its target.
    EXPECT_EQ(art.Find("alias").x, art.Find("good").x);
    const SpriteInfo& unknown = art.Find("no_such_sprite");
    const SpriteInfo& again = art.Find("no_such_sprite");
    // Asking twice must give the same entry and record the name once, so a sprite missing on every
    // frame does not pile up.
    EXPECT_EQ(&unknown, &again);
    EXPECT_EQ(art.unknownNames().size(), 1u);
    // The placeholder is loud magenta.
    const uint8_t* px = &art.pixels()[static_cast<size_t>((unknown.y * art.width() + unknown.x) * 4)];
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 255);
}

TEST(Theme, TypeScaleAndBadEntries) {
    Theme theme;
    std::vector<std::string> problems;
    theme.Apply(json::parse(R"({
        "palette": {"ink": "#101010", "broken": "red"},
        "type": [{"name": "big", "from": 50, "outline": 4}, {"name": "small", "from": 0, "outline": "wide"}],
        "sliders": {"slider_enemy": {"fill": "#FF0000", "back": "nothing"}}
    })"),
                problems);
    // A bad value costs only itself: "small" keeps its place in the scale without its outline, and
    // the slider keeps its fill without its back.
    EXPECT_EQ(problems.size(), 3u);  // the palette entry, the outline and the slider's back
    // A style serves sizes from its "from" value upwards until a larger one takes over: 20 falls
    // to the style from 0, while 50 and 90 both reach the one from 50.
    EXPECT_EQ(theme.StyleFor(20).name, "small");
    EXPECT_EQ(theme.StyleFor(50).name, "big");
    EXPECT_EQ(theme.StyleFor(90).name, "big");
    EXPECT_EQ(theme.SliderFor("slider_enemy").fill, (platform::Color{1, 0, 0, 1}));
}
