#pragma once
// Named colours of the game's look, read from the theme file, and colour text as designers write
// it: "#rrggbb", "#rrggbbaa" or a palette name.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace clientui {

std::optional<platform::Color> ParseHexColor(std::string_view text);

class Palette {
  public:
    void Set(std::string name, platform::Color c) { colors_[std::move(name)] = c; }
    // A palette name or a hex colour; nullopt when it is neither.
    std::optional<platform::Color> Resolve(std::string_view nameOrHex) const;
    // As Resolve, with a visible magenta for a name nobody defined.
    platform::Color Get(std::string_view nameOrHex) const;
    size_t size() const { return colors_.size(); }

  private:
    std::map<std::string, platform::Color, std::less<>> colors_;
};

}  // namespace clientui
