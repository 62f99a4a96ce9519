/*
 * Picks how the game is played and owns everything a window run needs. A headless or replay
 * request, or a window that cannot open, goes to the runner in app::Play; otherwise RunClient
 * builds the window, the sound, the host and the session in that order and hands the session to
 * the bot's loop or the person's. Both loops end by shutting the session down, and a failed save
 * there becomes the exit code unless the bot's run already ended with an error.
 */
#include "client/ClientApp.h"

#include <cstdio>
#include <memory>

#include "app/GameSession.h"
#include "app/PersonPlay.h"
#include "app/Player.h"
#include "app/ProgressBar.h"
#include "client/SdlHost.h"
#include "client/audio/SdlAudio.h"
#include "platform/engine/World.h"
#include "platform/log/Debug.h"

namespace client {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a phase is added.
ShotMoment::Kind PhaseKind(app::BotPhase phase) {
    switch (phase) {
        case app::BotPhase::Run:
            return ShotMoment::Kind::Run;
        case app::BotPhase::Merge:
            return ShotMoment::Kind::Merge;
        case app::BotPhase::Battle:
            return ShotMoment::Kind::Battle;
        case app::BotPhase::Result:
            return ShotMoment::Kind::Result;
        case app::BotPhase::Home:
            break;
    }
    return ShotMoment::Kind::Seconds;  // no shot waits for the home screen
}

int NotSaved(const app::GameSession& session) {
    std::fprintf(stderr, "quarrytide: progress NOT saved: %s\n", session.saveError().c_str());
    return app::kExitNotSaved;
}

int PlayBot(app::GameSession& session, SdlHost& host, const app::Options& options) {
    app::ProgressBar bar(stdout, !options.quiet);
    app::PlayHooks hooks;
    // The phase goes to the host with the world's own clock, because the delay of a phase
    // screenshot counts in game time.
    hooks.onFrame = [&](app::BotPhase phase, const app::LevelRecord&) {
        host.SetPhase(PhaseKind(phase), session.world().time());
    };
    app::PlayOutcome result = app::PlayLevels(session, options, &bar, hooks);
    // Shutdown comes before the error check, so a run that ended in an error still gets its chance
    // to save.
    const bool saved = session.Shutdown();
    bar.Finish();
    if (!result.error.empty()) {
        std::fprintf(stderr, "quarrytide: %s\n", result.error.c_str());
        return result.exitCode;
    }
    std::printf("%s\n", app::FormatTotals(result.report).c_str());
    if (!saved) return NotSaved(session);
    if (result.report.stopped || host.quitRequested()) std::printf("stopped; progress saved\n");
    return result.exitCode;
}

int PlayPlayer(app::GameSession& session, SdlHost& host, const app::Options& options) {
    app::PersonRecorder recorder(session, options);
    // Hooked up before Boot, so window events that arrive during loading can reach the recorder
    // too.
    if (recorder.recording()) host.onEvents = [&](const platform::HostEvents& e) { recorder.Window(e); };
    if (!session.Boot()) {
        std::fprintf(stderr, "quarrytide: %s\n",
                     session.ok() ? "the loading scene did not start" : session.error().c_str());
        return 1;
    }
    do {
        recorder.BeforeFrame();
    } while (session.runtime().Frame());
    // The callback refers to the local recorder, while the host lives on in RunClient; it must be
    // gone before this function returns.
    host.onEvents = nullptr;
    std::string error;
    // The result is only kept here: a recording that fails to write must not stop the progress
    // from being saved below.
    const bool recorded = recorder.Finish(error);
    if (!session.Shutdown()) return NotSaved(session);
    std::printf("progress saved\n");
    if (!recorded) {
        std::fprintf(stderr, "quarrytide: %s\n", error.c_str());
        return 1;
    }
    if (!options.recordFile.empty()) std::printf("play recorded in %s\n", options.recordFile.c_str());
    return 0;
}

}  // namespace

int RunClient(const ClientOptions& options) {
    // A replay plays headless, whoever recorded it.
    if (options.headless || !options.game.replayFile.empty()) {
        if (!options.screenshots.empty()) {
            std::fprintf(stderr, "quarrytide: screenshots need a window, not --headless\n");
            return 2;
        }
        return app::Play(options.game);
    }
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    // The bot's runs keep their own pace (real time or --fast); waiting for the display would slow them.
    wo.vsync = options.vsync && !options.bot;
    std::string error;
    auto window = SdlWindow::Open(wo, error);
    if (!window) {
        // Headless play is no substitute when pictures were asked for, so this case ends with an
        // error.
        if (!options.screenshots.empty()) {
            std::fprintf(stderr, "quarrytide: %s; screenshots need a window\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "quarrytide: %s; playing headless\n", error.c_str());
        return app::Play(options.game);
    }
    platform::Debug::SetEchoToStderr(false);

    auto audio = std::make_shared<SdlAudio>();
    if (!audio->ok())
        std::fprintf(stderr, "quarrytide: no sound device (%s); playing silent\n", audio->error().c_str());

    HostPacing pacing;
    pacing.playerInput = !options.bot;
    // Fixed steps for the person too: what a recording holds replays headless step for step.
    pacing.fixedStep = true;
    // Only the bot with --fast drops real time and the drawing of every frame. A person keeps both
    // even with --fast, and the bot without it keeps both but does not catch up.
    pacing.realTime = !options.bot || !options.game.fast;
    pacing.everyFrame = !options.bot || !options.game.fast;
    pacing.catchUp = !options.bot;
    SdlHost host(*window, audio, pacing);
    host.SetScreenshots(options.screenshots);
    // Checked before the session exists, so a renderer failure ends the run before any game is
    // started.
    if (!host.Init(error)) {
        std::fprintf(stderr, "quarrytide: %s\n", error.c_str());
        return 1;
    }
    // The inner block destroys the session while the host, the sound and the window it was given
    // are still alive. The host is detached at its end, so it keeps no pointer to a destroyed
    // world.
    int code = 1;
    {
        app::GameSession session(options.game, &host);
        if (!session.ok()) {
            std::fprintf(stderr, "quarrytide: %s\n", session.error().c_str());
            return 1;
        }
        // The loss is shown in the window and kept in the terminal's output too.
        if (!session.notice().empty()) {
            std::fprintf(stderr, "quarrytide: %s\n", session.notice().c_str());
            host.ShowNotice("Saved progress was damaged", session.notice());
        }
        host.Attach(&session.world());
        std::fprintf(stderr, "quarrytide: %s\n", window->glDescription().c_str());
        code = options.bot ? PlayBot(session, host, options.game) : PlayPlayer(session, host, options.game);
        host.Attach(nullptr);
    }
    if (host.presented())
        std::printf("frames shown %ld, draw calls per frame %.1f\n", host.presented(),
                    host.drawCallsPerFrame());
    // A host failure turns only a success into 1; a code such as kExitNotSaved passes through
    // unchanged.
    return host.failed() && code == 0 ? 1 : code;
}

}  // namespace client
