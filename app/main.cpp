// The quarrytide program: plays the game headless with a bot that taps like a finger.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Player.h"

namespace {
void OnSignal(int) {
    app::GameSession::StopRequested() = true;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "quarrytide: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return app::Play(*parsed.options);
}
