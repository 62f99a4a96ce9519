#pragma once
// One run of the game program: the runtime on a headless host at a fixed step, made from the
// command-line options.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/AdPreset.h"
#include "app/Options.h"
#include "platform/host/HeadlessHost.h"
#include "runtime/Runtime.h"

namespace app {

class GameSession {
  public:
    static constexpr double kFrameStep = platform::HeadlessHost::kFrameStep;

    // Opens the store, reads the settings and loads the content; check ok() / error() afterwards.
    // The runtime runs on `host` when given (the window client's), else on the session's own
    // headless host.
    explicit GameSession(const Options& options, platform::Host* host = nullptr);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool ok() const { return runtime_.ok(); }
    const std::string& error() const { return runtime_.error(); }
    const std::string& notice() const { return runtime_.notice(); }

    // Builds the loading scene; the main scene follows after its fake progress.
    bool Boot() { return runtime_.Boot(); }
    // One frame of kFrameStep game time.
    void StepFrame() { runtime_.Frame(); }
    // Steps until `done` says so, `maxFrames` pass, or a stop is requested. True when `done` held.
    bool RunUntil(const std::function<bool()>& done, long maxFrames) {
        return runtime_.RunUntil(done, maxFrames);
    }
    // Flushes the store; safe to call more than once. False when progress could not be saved.
    bool Shutdown() { return runtime_.Shutdown(); }
    const std::string& saveError() const { return runtime_.saveError(); }

    runtime::Runtime& runtime() { return runtime_; }
    platform::HeadlessHost& host() { return host_; }
    platform::World& world() { return runtime_.world(); }
    double gameSeconds() { return runtime_.world().time(); }
    long frames() const { return runtime_.frames(); }
    const content::GameContent& content() const { return runtime_.content(); }

    // Set from a signal handler; the loop ends at the next frame.
    static std::atomic<bool>& StopRequested() { return runtime::Runtime::StopRequested(); }

  private:
    static runtime::RuntimeConfig ConfigFrom(const Options& options);

    // Before the runtime, so the first scene already plays with these ad settings.
    ScopedAdPreset ads_;
    platform::HeadlessHost host_;
    runtime::Runtime runtime_;
};

}  // namespace app
