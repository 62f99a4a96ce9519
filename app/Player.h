#pragma once
// Plays levels with the bot and reports each one: a progress bar, one line per level and an
// optional JSON report.
#include <functional>
#include <string>

#include "app/Bot.h"
#include "app/LevelReport.h"
#include "app/Options.h"
#include "platform/sdk/SdkCallLog.h"

namespace app {

class GameSession;
class ProgressBar;

struct PlayOutcome {
    RunReport report;
    std::string error;  // the game could not be started
    int exitCode = 0;   // 0 normal end or stop, 1 start failed, 3 a level got stuck
};

struct PlayHooks {
    // Passed to the bot: sees every frame it steps.
    std::function<void(BotPhase, const LevelRecord&)> onFrame;
    // Asked after each level; true ends the run there.
    std::function<bool(const RunReport&)> enough;
    // Adjusts the bot's configuration (made from the options) before it plays.
    std::function<void(BotConfig&)> configureBot;
    // Before each frame of the loading scene (the bot is not playing yet).
    std::function<void()> onLoadingFrame;
    // Sees every call into an outside SDK and every callback out of one, from the boot on.
    std::function<void(const platform::sdk::SdkCall&)> onSdkCall;
    // Keeps only this many of the newest level records (0 keeps all): a soak of thousands of
    // levels measures the game, not its own report.
    size_t keepLevels = 0;
};

// Boots `session`, waits for the main scene and plays `options.levels` levels (0 = until a stop
// is requested, or until `hooks.enough` says so). Each finished level goes to `bar` as a line when
// one is given.
PlayOutcome PlayLevels(GameSession& session, const Options& options, ProgressBar* bar = nullptr,
                       const PlayHooks& hooks = {});

// Exit code when the game played but its progress could not be saved.
inline constexpr int kExitNotSaved = 4;
// Exit code when a replay did not play the recorded game.
inline constexpr int kExitReplayDiverged = 5;

// The program: PlayLevels with a progress bar on stdout, the totals, the JSON report. Returns the
// exit code: PlayOutcome's, 2 for a report that cannot be written, kExitNotSaved.
int Play(const Options& options);

}  // namespace app
