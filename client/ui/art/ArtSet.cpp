/*
 * Packs the pictures of an art file into one atlas in memory. Load parses the JSON and hands it to
 * Build, which resets the atlas, puts in the white and placeholder tiles, then turns each recipe
 * into shapes, rasterises them on a ShapeCanvas and lets Place copy the pixels onto a shelf. The
 * helpers report a bad recipe by throwing, and Build turns the exception into a problem line, so a
 * faulty sprite does not stop the others. Aliases are bound last, once the drawn sprites have
 * their places. Find then serves lookups from the finished table.
 */
#include "client/ui/art/ArtSet.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "client/ui/art/ShapeRaster.h"
#include "platform/log/Debug.h"

namespace clientui {

using nlohmann::json;
using platform::Color;
using platform::Vec2;

namespace {

constexpr int kGap = 2;  // transparent texels between sprites, so filtering never picks a neighbour

// Accepts a list of any length, even an empty one; the callers check the count. `what` names the
// key in the message that ends up in the problem list.
std::vector<float> Numbers(const json& v, const std::string& what) {
    if (!v.is_array()) throw std::runtime_error(what + " must be a list of numbers");
    std::vector<float> out;
    for (const json& n : v) {
        if (!n.is_number()) throw std::runtime_error(what + " must be a list of numbers");
        out.push_back(n.get<float>());
    }
    return out;
}

Color ColorOf(const json& v, const Palette& palette) {
    if (!v.is_string()) throw std::runtime_error("a colour must be a name or #hex");
    auto c = palette.Resolve(v.get<std::string>());
    if (!c) throw std::runtime_error("unknown colour \"" + v.get<std::string>() + "\"");
    return *c;
}

// Keys are tested in a fixed order and the first match decides the kind, so a recipe with both
// rect and circle draws a rect. Star and heart have no kind of their own: they become polygons
// here.
Shape ShapeOf(const json& j, const Palette& palette) {
    Shape s;
    // Checks a minimum and keeps extra numbers, which is how a rect gets its optional fifth one,
    // the corner radius.
    auto need = [](const std::vector<float>& a, size_t n, const char* kind) {
        if (a.size() < n) throw std::runtime_error(std::string(kind) + " needs " + std::to_string(n) + " numbers");
        return a;
    };
    if (j.contains("rect")) {
        s.kind = Shape::Kind::Rect;
        s.args = need(Numbers(j["rect"], "rect"), 4, "rect");
    } else if (j.contains("circle")) {
        s.kind = Shape::Kind::Circle;
        s.args = need(Numbers(j["circle"], "circle"), 3, "circle");
    } else if (j.contains("ring")) {
        s.kind = Shape::Kind::Ring;
        s.args = need(Numbers(j["ring"], "ring"), 4, "ring");
    } else if (j.contains("line")) {
        s.kind = Shape::Kind::Line;
        s.args = need(Numbers(j["line"], "line"), 5, "line");
    } else if (j.contains("wedge")) {
        s.kind = Shape::Kind::Wedge;
        s.args = need(Numbers(j["wedge"], "wedge"), 6, "wedge");
    } else if (j.contains("poly")) {
        s.kind = Shape::Kind::Polygon;
        auto a = Numbers(j["poly"], "poly");
        // Both tests are needed: 6 numbers make a triangle, while 7 would leave an x without its
        // y.
        if (a.size() < 6 || a.size() % 2) throw std::runtime_error("poly needs three or more x, y pairs");
        for (size_t i = 0; i + 1 < a.size(); i += 2) s.points.push_back({a[i], a[i + 1]});
    } else if (j.contains("star")) {
        s.kind = Shape::Kind::Polygon;
        auto a = need(Numbers(j["star"], "star"), 5, "star");
        s.points = StarPoints({a[0], a[1]}, a[2], a[3], static_cast<int>(a[4]), a.size() > 5 ? a[5] : 0.f);
    } else if (j.contains("heart")) {
        s.kind = Shape::Kind::Polygon;
        auto a = need(Numbers(j["heart"], "heart"), 3, "heart");
        s.points = HeartPoints({a[0], a[1]}, a[2]);
    } else {
        throw std::runtime_error("a shape needs one of rect, circle, ring, line, wedge, poly, star, heart");
    }
    // A Shape fills by default, but a recipe has to ask for it: with `stroke` alone the result is
    // an outline.
    s.fill = j.contains("fill");
    if (s.fill) {
        const json& f = j["fill"];
        // Exactly two entries make a vertical gradient; a list of any other length reaches ColorOf
        // and is refused because it is not a string.
        if (f.is_array() && f.size() == 2) {
            s.top = ColorOf(f[0], palette);
            s.bottom = ColorOf(f[1], palette);
        } else {
            s.top = s.bottom = ColorOf(f, palette);
        }
    }
    if (j.contains("stroke")) {
        s.stroke = ColorOf(j["stroke"], palette);
        // The width is read only together with a stroke colour; otherwise strokeWidth stays 0,
        // which Draw takes as no stroke.
        s.strokeWidth = j.value("width", 2.f);
    }
    return s;
}

// Magenta and black squares: impossible to mistake for art.
std::vector<uint8_t> Checker(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Squares are 8 texels wide: x = 7, y = 0 sums to 0 and is magenta, x = 8 sums to 1
            // and is black.
            bool on = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
            p[0] = on ? 255 : 0, p[1] = 0, p[2] = on ? 255 : 0, p[3] = 255;
        }
    return px;
}

}  // namespace

// Shelf packing: sprites go left to right on a shelf as tall as its tallest sprite, and a new
// shelf starts below when the width runs out. `rgba` must hold w * h * 4 bytes with no padding
// between rows.
void ArtSet::Place(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba, float slice) {
    if (shelfX_ + w + kGap > width_) {
        shelfY_ += shelfH_ + kGap;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    int x = shelfX_ + kGap, y = shelfY_ + kGap;
    // The width is fixed, so adding transparent rows at the end leaves earlier pixels and texel
    // rectangles valid. The height at least doubles: from 256, a sprite 100 high at y = 200 needs
    // 302 and gets 512.
    if (y + h + kGap > height_) {
        height_ = std::max(height_ * 2, y + h + kGap);
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    }
    for (int row = 0; row < h; ++row)
        std::copy_n(&rgba[static_cast<size_t>(row * w * 4)], w * 4,
                    &pixels_[(static_cast<size_t>(y + row) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4]);
    shelfX_ = x + w;
    shelfH_ = std::max(shelfH_, h + kGap);
    SpriteInfo info{x, y, w, h, slice};
    // The white rectangle leaves out the outer ring of its 4x4 tile: placed at 2, 2 it becomes 3,
    // 3 with size 2x2, so filtering at its border still picks up white. Both built-in tiles stay
    // out of sprites_, so Has and spriteCount ignore them.
    if (name == kWhite)
        white_ = {x + 1, y + 1, w - 2, h - 2, 0};
    else if (name == kPlaceholder)
        placeholder_ = info;
    else
        sprites_[name] = info;
}

// Starts from scratch, so sprite references that Find handed out earlier must not be used
// afterwards. unknown_ is kept, so a name already logged is not logged again after a rebuild.
void ArtSet::Build(const json& recipes, const Palette& palette, std::vector<std::string>& problems) {
    pixels_.clear();
    sprites_.clear();
    height_ = 256;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    shelfX_ = shelfY_ = shelfH_ = 0;
    // These come before the recipes are looked at, so both exist even when the table is missing
    // and the function returns early.
    Place(kWhite, 4, 4, std::vector<uint8_t>(64, 255), 0);
    Place(kPlaceholder, 32, 32, Checker(32), 0);
    if (!recipes.is_object() || !recipes.contains("sprites") || !recipes["sprites"].is_object()) {
        problems.push_back("art: no \"sprites\" table");
        return;
    }
    const json& all = recipes["sprites"];
    std::map<std::string, std::string> aliases;
    for (const auto& [name, recipe] : all.items()) {
        try {
            // An alias waits because its target may not be drawn yet. Other keys beside it, such
            // as slice, are ignored: it takes over the target's.
            if (recipe.contains("alias")) {
                aliases[name] = recipe["alias"].get<std::string>();
                continue;
            }
            auto size = Numbers(recipe.at("size"), "size");
            if (size.size() != 2 || size[0] < 1 || size[1] < 1 || size[0] > 1024 || size[1] > 1024)
                throw std::runtime_error("size must be [width, height] within 1..1024");
            ShapeCanvas canvas(static_cast<int>(size[0]), static_cast<int>(size[1]));
            for (const json& shape : recipe.at("shapes")) canvas.Draw(ShapeOf(shape, palette));
            // Placing is the last step: whatever throws, including a slice of the wrong type, does
            // so before this sprite touches the atlas.
            Place(name, canvas.width(), canvas.height(), canvas.Pixels(), recipe.value("slice", 0.f));
        } catch (const std::exception& e) {
            problems.push_back("art: sprite \"" + name + "\": " + e.what());
        }
    }
    // Runs in name order and copies the target's rectangle, so no pixels are duplicated. An alias
    // can point to another alias only if that one sorts earlier and is already in sprites_.
    for (const auto& [name, target] : aliases) {
        if (auto it = sprites_.find(target); it != sprites_.end())
            sprites_[name] = it->second;
        else
            problems.push_back("art: sprite \"" + name + "\" is an alias of unknown \"" + target + "\"");
    }
}

bool ArtSet::Load(const std::filesystem::path& file, const Palette& palette, std::vector<std::string>& problems,
                  std::string& error) {
    std::ifstream in(file);
    json recipes;
    if (!in) {
        error = "art " + file.filename().string() + ": cannot be read";
    } else {
        try {
            recipes = json::parse(in);
            // `error` doubles as the success flag below, so text left in it by the caller has to
            // go.
            error.clear();
        } catch (const std::exception& e) {
            error = "art " + file.filename().string() + ": " + e.what();
        }
    }
    // Even without recipes the set has its placeholder, so every screen still draws.
    Build(error.empty() ? recipes : json::object(), palette, problems);
    return error.empty();
}

const SpriteInfo& ArtSet::Find(std::string_view name) {
    if (auto it = sprites_.find(std::string(name)); it != sprites_.end()) return it->second;
    // insert reports true only for a new name, which limits the log to one line per name even if
    // it is asked for each frame.
    if (unknown_.insert(std::string(name)).second)
        platform::Debug::LogError("art: no sprite \"" + std::string(name) + "\"; drawing the placeholder");
    return placeholder_;
}

}  // namespace clientui
