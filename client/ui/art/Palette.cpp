/*
 * Turns colour text into a colour: hex is tried first, and text that is not valid hex is looked up
 * in the palette's map.
 */
#include "client/ui/art/Palette.h"

#include <cctype>

namespace clientui {

std::optional<platform::Color> ParseHexColor(std::string_view text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    // Each digit pair becomes one channel: "#ff8000" gives 1, 128/255 and 0, and alpha keeps its
    // preset 1.
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int v = 0;
        for (size_t j = i; j < i + 2; ++j) {
            auto ch = static_cast<unsigned char>(text[j]);
            if (!std::isxdigit(ch)) return std::nullopt;
            v = v * 16 + (std::isdigit(ch) ? ch - '0' : std::tolower(ch) - 'a' + 10);
        }
        c[k] = static_cast<float>(v) / 255.f;
    }
    return platform::Color{c[0], c[1], c[2], c[3]};
}

std::optional<platform::Color> Palette::Resolve(std::string_view nameOrHex) const {
    // Hex wins, so a palette name spelled as valid hex is not reached.
    if (auto hex = ParseHexColor(nameOrHex)) return hex;
    if (auto it = colors_.find(nameOrHex); it != colors_.end()) return it->second;
    return std::nullopt;
}

platform::Color Palette::Get(std::string_view nameOrHex) const {
    return Resolve(nameOrHex).value_or(platform::Color{1, 0, 1, 1});
}

}  // namespace clientui
