#pragma once
// A person's play, recorded in the window client and replayed headless. Both sides step the same
// way: the device clock set for each frame, then the frame, one fixed step each; so the same
// touches and window events in the same frames give the same game.
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Replay.h"

namespace app {

class GameSession;

// Records a person's play into `options.recordFile` (nothing to do without one). Make it before
// the session boots, call BeforeFrame before every frame and Window with each frame's window
// events, and Finish once the last frame has run, before the store is flushed.
class PersonRecorder {
  public:
    PersonRecorder(GameSession& session, const Options& options);
    ~PersonRecorder();
    bool recording() const { return recorder_ != nullptr; }
    void BeforeFrame();
    void Window(const platform::HostEvents& events);
    // Writes the replay; false with `error` set when it cannot be written.
    bool Finish(std::string& error);

  private:
    GameSession& session_;
    std::string file_;
    ReplayClock clock_;
    std::unique_ptr<ReplayRecorder> recorder_;
};

// Plays a recorded person's game again headless, from an empty store in `options.dataDir`, with
// a progress bar; the recorded hashes are checked as it goes. Returns the exit code: 0 the same
// game, kExitReplayDiverged (with the frame on stderr), 1 could not start, kExitNotSaved.
int ReplayPerson(const Options& options, ReplayFile file);

}  // namespace app
