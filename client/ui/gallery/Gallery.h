#pragma once
// The screen gallery: plays the real game (the bot at the controls) and photographs every screen
// in each state a player meets — home, the run, the pre-battle screen with both faces of its
// buying buttons, the battle with its health bars, victory with the needle in each multiplier zone,
// the merge and runner defeats, the no-network notice and every meta screen — once per language.
// Defeats are brought about through the game's own operations (a crowd that loses everyone, units
// left with no health), never by drawing a screen that the game did not open.
#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "client/ui/draw/WidgetPainter.h"

namespace platform {
class World;
}

namespace clientui {

struct GalleryShot {
    std::string name;      // "en_home", "ja_victory_zone3"
    std::string file;      // the PNG written
    std::string language;  // "English"
    std::vector<TextRecord> texts;  // where each text was drawn (its widget pointer is stale afterwards)
    std::vector<std::string> textStrings;
    std::vector<platform::Color> textColors;
    std::vector<std::string> missingSprites;  // names the art set did not know, so far
    std::vector<ScreenShape> shapes;           // the models standing on the screen, as placed
};

struct GalleryResult {
    std::vector<GalleryShot> shots;
    std::string error;  // set when the gallery could not run at all
    std::string renderer;
};

// Draws the 3D world of `world` into the bound framebuffer of `width` x `height` pixels; the
// window client passes its renderer. Without one the theme's sky stands behind the screens.
using WorldPass = std::function<void(platform::World& world, int width, int height)>;

// Writes the PNGs into `dir` (made when missing). `game` gives the data directory and the seed;
// every language starts from a fresh store. `shapes` draws the 3D models that stand on the screens
// (the new-hero card's hero, the reinforcement offer's unit); without it they are left out.
GalleryResult RunGallery(const app::Options& game, const std::string& dir,
                         const std::vector<std::string>& languages = {"English", "Japanese"},
                         const WorldPass& world = {}, const ShapePass& shapes = {});

// The program's --gallery: runs it and prints one line per picture; returns the exit code.
int GalleryMain(const app::Options& game, const std::string& dir, const WorldPass& world = {},
                const ShapePass& shapes = {});

}  // namespace clientui
