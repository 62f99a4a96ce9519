#pragma once
// Everything the screens are drawn with: theme, art set and fonts, loaded from the UI content
// folder (theme.json, art.json, fonts.json). Loading never fails as a whole: each problem is
// listed and logged, and whatever could not be read draws visibly wrong (the placeholder sprite,
// the missing-glyph box) instead of stopping the game.
#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/art/ArtSet.h"
#include "client/ui/art/Theme.h"
#include "client/ui/text/TextSystem.h"

namespace clientui {

// The folder of the UI content in the source tree (QT_UI_CONTENT_DIR overrides it).
std::filesystem::path DefaultUiContentDir();

struct UiLook {
    Theme theme;
    ArtSet art;
    TextSystem text;
    std::vector<std::string> problems;

    void Load(const std::filesystem::path& dir);
};

}  // namespace clientui
