#include "client/ClientApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/GameSession.h"
#include "app/Player.h"
#include "app/ProgressBar.h"
#include "client/FrameHost.h"
#include "client/audio/SdlAudio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/World.h"
#include "platform/log/Debug.h"

namespace client {
namespace {

using Clock = std::chrono::steady_clock;

// Decides when each screenshot is due: at its game second, or a while after the bot reaches its
// phase.
class ShotSchedule {
  public:
    explicit ShotSchedule(const std::vector<Screenshot>& shots) : shots_(shots) {}

    void OnPhase(app::BotPhase phase, double now) {
        if (phase == phase_) return;
        phase_ = phase;
        phaseStart_ = now;
    }
    // The file of the next shot when it is due now, else empty.
    const std::string* Due(double now) const {
        if (next_ >= shots_.size()) return nullptr;
        const ShotMoment& m = shots_[next_].at;
        using K = ShotMoment::Kind;
        if (m.kind == K::Seconds) return now >= m.seconds ? &shots_[next_].file : nullptr;
        const app::BotPhase want = m.kind == K::Run      ? app::BotPhase::Run
                                   : m.kind == K::Merge  ? app::BotPhase::Merge
                                   : m.kind == K::Battle ? app::BotPhase::Battle
                                                         : app::BotPhase::Result;
        return phase_ == want && now - phaseStart_ >= m.seconds ? &shots_[next_].file : nullptr;
    }
    void Taken() { ++next_; }
    bool any() const { return !shots_.empty(); }
    bool done() const { return any() && next_ >= shots_.size(); }

  private:
    const std::vector<Screenshot>& shots_;
    size_t next_ = 0;
    app::BotPhase phase_ = app::BotPhase::Home;
    double phaseStart_ = 0;
};

class Loop {
  public:
    Loop(const ClientOptions& options, SdlWindow& window, SdlAudio* audio)
        : options_(options), host_(window, audio, !options.bot), shots_(options.screenshots) {}

    bool Init(std::string& error) { return host_.Init(error); }

    // Shows the frame when it is time to: every frame in real time; in --fast runs a few dozen
    // times a wall-clock second (and whenever a screenshot is due), so the game is not slowed.
    void Frame(platform::World& world) {
        host_.Poll(world);
        if (host_.quitRequested()) app::GameSession::StopRequested() = true;
        const std::string* shot = shots_.Due(world.time());
        const auto now = Clock::now();
        if (!shot && options_.game.fast && now - lastShown_ < std::chrono::milliseconds(33)) return;
        lastShown_ = now;
        std::string error;
        if (!host_.Present(world, shot ? *shot : std::string(), error)) {
            std::fprintf(stderr, "quarrytide: %s\n", error.c_str());
            failed_ = true;
        }
        if (shot) {
            std::fprintf(stdout, "screenshot %s at %.1f s\n", shot->c_str(), world.time());
            std::fflush(stdout);
            shots_.Taken();
            if (shots_.done()) app::GameSession::StopRequested() = true;
        }
    }

    int PlayBot(app::GameSession& session) {
        app::ProgressBar bar(stdout, !options_.game.quiet);
        app::PlayHooks hooks;
        hooks.onFrame = [&](app::BotPhase phase, const app::LevelRecord&) {
            shots_.OnPhase(phase, session.world().time());
            Frame(session.world());
        };
        // Before the bot starts (the loading scene) frames are stepped without the hook.
        app::PlayOutcome result = app::PlayLevels(session, options_.game, &bar, hooks);
        session.Shutdown();
        bar.Finish();
        if (!result.error.empty()) {
            std::fprintf(stderr, "quarrytide: %s\n", result.error.c_str());
            return result.exitCode;
        }
        std::printf("%s\n", app::FormatTotals(result.report).c_str());
        if (result.report.stopped) std::printf("stopped; progress saved\n");
        return failed_ ? 1 : result.exitCode;
    }

    int PlayPlayer(app::GameSession& session) {
        if (!session.Boot()) {
            std::fprintf(stderr, "quarrytide: %s\n", session.ok() ? "the loading scene did not start" : session.error().c_str());
            return 1;
        }
        platform::World& world = session.world();
        auto last = Clock::now();
        while (!app::GameSession::StopRequested() && !world.quitRequested) {
            Frame(world);
            if (app::GameSession::StopRequested()) break;
            const auto now = Clock::now();
            // Real time, but a stall (a dragged window, a debugger) does not jump the game ahead.
            const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
            last = now;
            world.Step(dt);
        }
        session.Shutdown();
        std::printf("progress saved\n");
        return failed_ ? 1 : 0;
    }

    FrameHost& host() { return host_; }

  private:
    const ClientOptions& options_;
    FrameHost host_;
    ShotSchedule shots_;
    Clock::time_point lastShown_{};
    bool failed_ = false;
};

}  // namespace

int RunClient(const ClientOptions& options) {
    if (options.headless) {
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
        if (!options.screenshots.empty()) {
            std::fprintf(stderr, "quarrytide: %s; screenshots need a window\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "quarrytide: %s; playing headless\n", error.c_str());
        return app::Play(options.game);
    }
    platform::Debug::SetEchoToStderr(false);

    auto audio = std::make_shared<SdlAudio>();
    if (audio->ok())
        platform::Audio::SetBackend(audio);
    else
        std::fprintf(stderr, "quarrytide: no sound device (%s); playing silent\n", audio->error().c_str());

    int code = 1;
    {
        app::GameSession session(options.game);
        Loop loop(options, *window, audio->ok() ? audio.get() : nullptr);
        if (!loop.Init(error)) {
            std::fprintf(stderr, "quarrytide: %s\n", error.c_str());
        } else if (!session.ok()) {
            std::fprintf(stderr, "quarrytide: %s\n", session.error().c_str());
        } else {
            std::fprintf(stderr, "quarrytide: %s\n", window->glDescription().c_str());
            code = options.bot ? loop.PlayBot(session) : loop.PlayPlayer(session);
            if (loop.host().presented())
                std::printf("frames shown %ld, draw calls per frame %.1f\n", loop.host().presented(),
                            loop.host().drawCallsPerFrame());
        }
    }
    platform::Audio::SetBackend(nullptr);
    return code;
}

}  // namespace client
