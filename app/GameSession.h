#pragma once
// One run of the game program: the preference store, the seeded random source, the world with
// both scenes, and the frame loop at a fixed step.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "content/scenes/GameContent.h"
#include "platform/engine/World.h"

namespace app {

class GameSession {
  public:
    static constexpr double kFrameStep = 1.0 / 60;

    // Opens the store and loads the content; check ok() / error() afterwards.
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Builds the loading scene; the main scene follows after its fake progress.
    bool Boot();
    // One frame of kFrameStep game time.
    void StepFrame();
    // Steps until `done` says so, `maxFrames` pass, or a stop is requested. True when `done` held.
    bool RunUntil(const std::function<bool()>& done, long maxFrames);
    // Flushes the store; safe to call more than once.
    void Shutdown();

    platform::World& world() { return *world_; }
    double gameSeconds() const { return world_->time(); }
    long frames() const { return frames_; }
    const content::GameContent& content() const { return *content_; }

    // Set from a signal handler; the loop ends at the next frame.
    static std::atomic<bool>& StopRequested();

  private:
    Options options_;
    std::string error_;
    std::shared_ptr<const content::GameContent> content_;
    std::unique_ptr<platform::World> world_;
    long frames_ = 0;
    bool shutDown_ = false;
};

}  // namespace app
