#pragma once
// The game's pictures, drawn at start from the shape recipes of the art file into one RGBA atlas
// (premultiplied alpha, rows from the top). A sprite may be nine-sliced: its border keeps its
// size and the middle stretches, so one small recipe makes buttons and panels of any size.
// A name the art set does not know draws a visible placeholder and is logged once.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "client/ui/art/Palette.h"

namespace clientui {

struct SpriteInfo {
    int x = 0, y = 0, w = 0, h = 0;  // texels in the atlas
    float slice = 0;                 // nine-slice border in texels; 0 = stretched whole
};

class ArtSet {
  public:
    static constexpr const char* kWhite = "__white";
    static constexpr const char* kPlaceholder = "__missing";

    // Draws every recipe of the art file. Problems (a shape it cannot read, a colour nobody
    // defined) are listed in `problems` naming the sprite; that sprite becomes the placeholder.
    // False with `error` set when the file cannot be read or parsed at all.
    bool Load(const std::filesystem::path& file, const Palette& palette, std::vector<std::string>& problems,
              std::string& error);
    void Build(const nlohmann::json& recipes, const Palette& palette, std::vector<std::string>& problems);

    bool Has(std::string_view name) const { return sprites_.count(std::string(name)) > 0; }
    // The sprite, or the placeholder for a name it does not know (logged the first time).
    const SpriteInfo& Find(std::string_view name);
    const SpriteInfo& White() const { return white_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    size_t spriteCount() const { return sprites_.size(); }
    const std::set<std::string>& unknownNames() const { return unknown_; }

  private:
    void Place(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba, float slice);

    int width_ = 1024, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::map<std::string, SpriteInfo> sprites_;
    SpriteInfo white_, placeholder_;
    std::set<std::string> unknown_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace clientui
