// The quarrytide window client: the game in a portrait window, the mouse or a finger as the
// player's finger. Without a display it plays headless, as the quarrytide program does.
#include <csignal>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "client/ClientApp.h"
#include "client/ClientOptions.h"
#include "client/GalleryPasses.h"

namespace {
void OnSignal(int) {
    app::GameSession::StopRequested() = true;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = client::ParseClientOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "quarrytide: %s\n%s%s", parsed.error.c_str(), app::UsageText().c_str(),
                     client::ClientUsageText().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::printf("%s%s", app::UsageText().c_str(), client::ClientUsageText().c_str());
        return 0;
    }
    if (const app::Options& game = parsed.options->game; !game.galleryDir.empty()) {
        // The gallery's pictures have the 3D world under the screens, drawn as the window draws it.
        const client::GalleryPasses passes = client::MakeGalleryPasses();
        return clientui::GalleryMain(game, game.galleryDir, passes.world, passes.shapes);
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return client::RunClient(*parsed.options);
}
