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

// Interrupt, terminate and hang-up stop at the next frame and flush the store; a second one of
// them ends the program at once (the store's atomic writes make that safe too). A closed output
// pipe (`quarrytide | head`) stops the same way instead of killing the program before the flush.
void HandleStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = OnSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESETHAND;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);
    struct sigaction pipe = stop;
    pipe.sa_flags = 0;
    sigaction(SIGPIPE, &pipe, nullptr);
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
    HandleStopSignals();
    return app::Play(*parsed.options);
}
