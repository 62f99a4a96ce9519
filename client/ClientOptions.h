#pragma once
// Options of the window client. Its own options are taken out first; everything else is the
// headless runner's (--fresh, --data-dir, --seed, --fast, --levels, ...) and means the same here.
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace client {

// When a screenshot is taken: at a moment of game time, or a while after the bot reaches a phase.
struct ShotMoment {
    enum class Kind { Seconds, Run, Merge, Battle, Result };
    Kind kind = Kind::Seconds;
    double seconds = 0;  // game seconds for Seconds; a delay after the phase starts otherwise
};

struct Screenshot {
    std::string file;
    ShotMoment at;
};

struct ClientOptions {
    app::Options game;
    bool headless = false;  // asked for the headless runner
    bool bot = false;       // the bot plays in the window
    int width = 450, height = 800;
    bool fullscreen = false;
    bool vsync = true;
    // Taken in order; the program quits after the last one.
    std::vector<Screenshot> screenshots;
    bool help = false;
};

struct ClientParse {
    std::optional<ClientOptions> options;
    std::string error;
};

ClientParse ParseClientOptions(const std::vector<std::string>& args);
// "20" (game seconds), or "run", "merge", "battle", "result" (with the bot: shortly after it gets
// there). Empty for anything else.
std::optional<ShotMoment> ParseMoment(const std::string& text);
std::string ClientUsageText();

}  // namespace client
