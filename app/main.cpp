// The quarrytide program: plays the game headless with a bot that taps like a finger.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Player.h"
#include "app/Report.h"
#include "app/StopSignals.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // "report" counts only as the first argument, and the rest go to that command without it. On
    // Linux, /proc/self/exe names the running program itself.
    if (!args.empty() && args[0] == "report") {
        app::HandleStopSignals();
        return app::RunReportCommand({args.begin() + 1, args.end()}, "/proc/self/exe");
    }
    auto parsed = app::ParseOptions(args);
    // Usage errors go to stderr with status 2, while requested help goes to stdout with 0.
    if (!parsed.options) {
        std::fprintf(stderr, "quarrytide: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    if (!parsed.options->galleryDir.empty()) {
        std::fprintf(stderr, "quarrytide: --gallery draws the screens: run it with the window client (scripts/play)\n");
        return 2;
    }
    // Installed after the early exits, just before play starts.
    app::HandleStopSignals();
    return app::Play(*parsed.options);
}
