#pragma once
// One running game, the same for every front end: it owns the preference store, the settings,
// the random seed, the content, the World with its scenes, and the frame loop
//
//   Frame():  host.Poll -> (pause / focus events to the world) -> World::Step(host.FrameTime())
//             -> FillFrameView when the host wants one -> host.Present
//
// A front end makes a Host (platform/host/Host.h), then a Runtime on it, calls Boot() once and
// Frame() until it returns false, then Shutdown() (also done by the destructor). The headless
// runner (app/) and the window client (client/) are both this and nothing more: options, a bot or
// a window, reports. Everything runs on the main thread; other threads reach the game through
// world().completions().
//
// Only one Runtime exists at a time: the store, the settings, the random source and the audio
// backend behind it are process-wide.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/scenes/GameContent.h"
#include "platform/engine/World.h"
#include "platform/host/Host.h"
#include "platform/render/FrameView.h"

namespace platform {
class Settings;
}

namespace runtime {

class Networking;

struct RuntimeConfig {
    uint64_t seed = 1;
    std::filesystem::path dataDir;       // the preference store's folder; empty: the user's data dir
    bool fresh = false;                  // start from an empty store
    std::filesystem::path contentDir;    // empty: content::DefaultContentDir()
    // Loaded into Settings::Shared() when set; else $QT_SETTINGS_FILE, else settings.cfg in the
    // data directory when there is one.
    std::filesystem::path settingsFile;
};

class Runtime {
  public:
    // Opens the store, seeds the random source, loads settings and content and makes the World;
    // check ok() / error() afterwards. A data directory that cannot be used, is in use by another
    // program or holds progress that cannot be read is an error: playing on would lose progress.
    Runtime(platform::Host& host, RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // One line for the player when the saved progress was found damaged: what was lost, and
    // what play goes on from ("" when all was well). Front ends show it once at start.
    const std::string& notice() const { return notice_; }

    // Registers the scenes and builds the loading scene; the main scene follows on its own.
    bool Boot();
    // One frame. False once the program should end: the host reported quit, the game called
    // Application::Quit, or a stop was requested.
    bool Frame();
    // Frames until `done` holds (true), `maxFrames` pass or the program should end (false).
    bool RunUntil(const std::function<bool()>& done, long maxFrames);
    // Tells the game it is quitting and flushes the store; safe to call more than once. False
    // when progress could not be saved (the reason is saveError()).
    bool Shutdown();
    const std::string& saveError() const;

    platform::World& world() { return *world_; }
    platform::Host& host() { return host_; }
    platform::Settings& settings();
    const content::GameContent& content() const { return *content_; }
    const RuntimeConfig& config() const { return config_; }
    // The last frame's view (empty unless the host wants views).
    const platform::FrameView& frameView() const { return view_; }
    long frames() const { return frames_; }
    bool ending() const;

    // Process-wide, set from a signal handler: every runtime ends at its next frame.
    static std::atomic<bool>& StopRequested();

  private:
    platform::Host& host_;
    RuntimeConfig config_;
    std::string error_;
    std::string notice_;
    std::shared_ptr<const content::GameContent> content_;
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<Networking> net_;
    platform::FrameView view_;
    long frames_ = 0;
    bool hostQuit_ = false;
    bool audioInstalled_ = false;
    bool shutDown_ = false;
    bool saved_ = true;
};

}  // namespace runtime
