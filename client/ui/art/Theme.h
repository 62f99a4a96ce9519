#pragma once
// The look designers change without code: the palette, the type scale (what a font size is drawn
// with), the slider, toggle and drop-down colours, the pressed look, and the world-space labels.
// Read from the theme file; a missing or malformed entry is reported and its default kept.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "client/ui/art/Palette.h"

namespace clientui {

struct TypeStyle {
    std::string name = "body";
    int from = 0;  // applies to font sizes from this one up to the next style's
    std::string weight = "bold";
    float outline = 0;  // canvas units
    platform::Color outlineColor{0.1f, 0.14f, 0.28f, 1};
};

struct SliderStyle {
    platform::Color back{0.09f, 0.13f, 0.29f, 0.8f};
    platform::Color fill{0.3f, 0.64f, 1, 1};
    std::string sprite = "bar";
};

struct WorldLabelStyle {
    float height = 2.5f;  // above the group's feet, world units
    float fontSize = 32;
    platform::Color color = platform::Color::White();
    platform::Color back{0.14f, 0.4f, 0.77f, 1};
};

struct Theme {
    Palette palette;
    platform::Color backgroundTop{0.31f, 0.72f, 0.93f, 1}, backgroundBottom{0.79f, 0.93f, 1, 1};
    std::vector<TypeStyle> type{TypeStyle{}};  // sorted by `from`
    std::map<std::string, SliderStyle, std::less<>> sliders;
    platform::Color toggleBack{0.09f, 0.13f, 0.29f, 1}, toggleOn{0.24f, 0.86f, 0.52f, 1},
        toggleOff{0.49f, 0.55f, 0.66f, 1};
    platform::Color dropdownBack{1, 0.97f, 0.9f, 1}, dropdownText{0.1f, 0.14f, 0.28f, 1},
        dropdownHighlight{1, 0.91f, 0.64f, 1};
    float pressedDarken = 0.78f, pressedScale = 0.95f;
    float disabledDesaturate = 0.6f, disabledDarken = 0.85f;
    // World-space text: world units of height per point of font size, and its outline.
    float worldUnitsPerFontSize = 0.012f;
    float worldOutline = 3;
    platform::Color worldOutlineColor{0.1f, 0.14f, 0.28f, 1};
    WorldLabelStyle crowdCount, enemyCount;
    float healthBarWidth = 0.9f, healthBarHeight = 0.12f, healthBarMinPixels = 3;

    const TypeStyle& StyleFor(float fontSize) const;
    const SliderStyle& SliderFor(const std::string& objectName) const;

    // Reads the theme; problems are listed (naming the entry) and defaults kept. False when the
    // file cannot be read or parsed.
    bool Load(const std::filesystem::path& file, std::vector<std::string>& problems, std::string& error);
    void Apply(const nlohmann::json& j, std::vector<std::string>& problems);
};

}  // namespace clientui
