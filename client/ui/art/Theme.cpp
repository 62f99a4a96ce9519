/*
 * Lays the entries of a JSON theme over the values the Theme already holds, so a partial file
 * changes just what it names. Load parses the file and passes it to Apply, which reads the palette
 * first because the later colours are resolved through it. ReadColor and ReadNumber share one
 * convention: an absent key is skipped silently, a bad value adds a problem and leaves the field
 * as it was. StyleFor and SliderFor then answer lookups, falling back to a general style when
 * nothing closer fits.
 */
#include "client/ui/art/Theme.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace clientui {

using nlohmann::json;
using platform::Color;

// Takes the last style whose `from` is not above the size, which relies on `type` being sorted and
// not empty. With styles from 0, 20 and 40, size 30 gets the second; a size below the first
// style's `from` still gets the first.
const TypeStyle& Theme::StyleFor(float fontSize) const {
    const TypeStyle* best = &type.front();
    for (const TypeStyle& s : type)
        if (static_cast<float>(s.from) <= fontSize) best = &s;
    return *best;
}

// Tries the object's own entry, then "default", then the built-in style, which is static so that
// the returned reference stays valid.
const SliderStyle& Theme::SliderFor(const std::string& objectName) const {
    static const SliderStyle fallback;
    if (auto it = sliders.find(objectName); it != sliders.end()) return it->second;
    if (auto it = sliders.find("default"); it != sliders.end()) return it->second;
    return fallback;
}

namespace {

// Reads `key` of `j` as a colour into `out`; a bad value is a problem and leaves `out` alone.
void ReadColor(const json& j, const char* key, const Palette& palette, Color& out, const std::string& where,
               std::vector<std::string>& problems) {
    // This has to come before j[key]: on a const json, operator[] requires the key to exist.
    if (!j.is_object() || !j.contains(key)) return;
    const json& v = j[key];
    auto c = v.is_string() ? palette.Resolve(v.get<std::string>()) : std::nullopt;
    if (c)
        out = *c;
    else
        problems.push_back("theme: " + where + "." + key + ": not a colour: " + v.dump());
}

// T decides the conversion: `from` is an int, so 20.7 in the file becomes 20.
template <class T>
void ReadNumber(const json& j, const char* key, T& out, const std::string& where, std::vector<std::string>& problems) {
    if (!j.is_object() || !j.contains(key)) return;
    if (j[key].is_number())
        out = j[key].get<T>();
    else
        problems.push_back("theme: " + where + "." + key + ": not a number");
}

}  // namespace

void Theme::Apply(const json& j, std::vector<std::string>& problems) {
    if (!j.is_object()) {
        problems.push_back("theme: not an object");
        return;
    }
    if (j.contains("palette") && j["palette"].is_object())
        for (const auto& [name, value] : j["palette"].items()) {
            // Palette entries must be hex and cannot name one another, so their order does not
            // matter. A bad entry leaves any earlier colour of that name in place.
            auto c = value.is_string() ? ParseHexColor(value.get<std::string>()) : std::nullopt;
            if (c)
                palette.Set(name, *c);
            else
                problems.push_back("theme: palette." + name + ": not a #hex colour");
        }
    if (j.contains("background")) {
        ReadColor(j["background"], "top", palette, backgroundTop, "background", problems);
        ReadColor(j["background"], "bottom", palette, backgroundBottom, "background", problems);
    }
    // An empty list is ignored because StyleFor reads type.front() without a check.
    if (j.contains("type") && j["type"].is_array() && !j["type"].empty()) {
        // The list replaces the whole scale instead of merging with it; fields a style leaves out
        // come from TypeStyle's defaults, not from the style it replaces.
        std::vector<TypeStyle> styles;
        for (const json& s : j["type"]) {
            TypeStyle t;
            t.name = s.value("name", std::string("style"));
            ReadNumber(s, "from", t.from, "type." + t.name, problems);
            if (s.contains("weight") && s["weight"].is_string()) t.weight = s["weight"].get<std::string>();
            ReadNumber(s, "outline", t.outline, "type." + t.name, problems);
            ReadColor(s, "outlineColor", palette, t.outlineColor, "type." + t.name, problems);
            styles.push_back(t);
        }
        // The file may list styles in any order. Those with an equal `from` keep their file order,
        // and StyleFor then picks the last of them.
        std::stable_sort(styles.begin(), styles.end(), [](const TypeStyle& a, const TypeStyle& b) { return a.from < b.from; });
        type = std::move(styles);
    }
    if (j.contains("sliders") && j["sliders"].is_object())
        for (const auto& [name, s] : j["sliders"].items()) {
            // Begins with the built-in values, not with the "default" entry: a slider that gives
            // just `fill` gets SliderStyle's own back colour.
            SliderStyle style;
            ReadColor(s, "back", palette, style.back, "sliders." + name, problems);
            ReadColor(s, "fill", palette, style.fill, "sliders." + name, problems);
            if (s.is_object() && s.contains("sprite") && s["sprite"].is_string()) style.sprite = s["sprite"].get<std::string>();
            sliders[name] = style;
        }
    if (j.contains("toggle")) {
        ReadColor(j["toggle"], "back", palette, toggleBack, "toggle", problems);
        ReadColor(j["toggle"], "on", palette, toggleOn, "toggle", problems);
        ReadColor(j["toggle"], "off", palette, toggleOff, "toggle", problems);
    }
    if (j.contains("dropdown")) {
        ReadColor(j["dropdown"], "back", palette, dropdownBack, "dropdown", problems);
        ReadColor(j["dropdown"], "text", palette, dropdownText, "dropdown", problems);
        ReadColor(j["dropdown"], "highlight", palette, dropdownHighlight, "dropdown", problems);
    }
    if (j.contains("pressed")) {
        ReadNumber(j["pressed"], "darken", pressedDarken, "pressed", problems);
        ReadNumber(j["pressed"], "scale", pressedScale, "pressed", problems);
    }
    if (j.contains("disabled")) {
        ReadNumber(j["disabled"], "desaturate", disabledDesaturate, "disabled", problems);
        ReadNumber(j["disabled"], "darken", disabledDarken, "disabled", problems);
    }
    if (j.contains("world")) {
        const json& w = j["world"];
        ReadNumber(w, "unitsPerFontSize", worldUnitsPerFontSize, "world", problems);
        ReadNumber(w, "outline", worldOutline, "world", problems);
        ReadColor(w, "outlineColor", palette, worldOutlineColor, "world", problems);
        // Both count labels share one reader; each pair holds a pointer to the member, so the
        // values land in the theme itself.
        for (auto [key, style] : {std::pair{"crowdCount", &crowdCount}, std::pair{"enemyCount", &enemyCount}}) {
            if (!w.is_object() || !w.contains(key)) continue;
            const std::string where = std::string("world.") + key;
            ReadNumber(w[key], "height", style->height, where, problems);
            ReadNumber(w[key], "fontSize", style->fontSize, where, problems);
            ReadColor(w[key], "color", palette, style->color, where, problems);
            ReadColor(w[key], "back", palette, style->back, where, problems);
        }
        if (w.is_object() && w.contains("healthBar")) {
            ReadNumber(w["healthBar"], "width", healthBarWidth, "world.healthBar", problems);
            ReadNumber(w["healthBar"], "height", healthBarHeight, "world.healthBar", problems);
            ReadNumber(w["healthBar"], "minPixels", healthBarMinPixels, "world.healthBar", problems);
        }
    }
}

bool Theme::Load(const std::filesystem::path& file, std::vector<std::string>& problems, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "theme " + file.filename().string() + ": cannot be read";
        return false;
    }
    try {
        // Apply can throw as well, for instance on a type style that is not an object. It is
        // caught below like a parse error, but the entries read before it stay applied.
        Apply(json::parse(in), problems);
    } catch (const std::exception& e) {
        error = "theme " + file.filename().string() + ": " + e.what();
        return false;
    }
    // Cleared on success alone, so a caller's old message does not outlive a good load.
    error.clear();
    return true;
}

}  // namespace clientui
