#pragma once
// Replays: a run's inputs written down, so the exact game can be played again headless.
//
// A replay file is text, one record a line:
//   quarrytide-replay 2
//   seed 7                      the random source's seed
//   content 9f3c...             the content data's version (ContentVersion)
//   levels 5                    what the bot was asked to play (0 for a person's play)
//   driver bot                  "bot" (the bot played) or "person" (the window client)
//   ads refuse                  the --ads answer of the simulated ad networks (only when given)
//   hash-every 60
//   clock 1798000000            the device clock at the start (seconds since 1970, UTC); it then
//                               moves with the game's frames, so dates replay too
//   e 812 press 360 420 0       before frame 812: a finger event (press, move, release, cancel),
//                               screen pixels as the input layer got them, finger id
//   w 900 pause                 before frame 900: the window went to the background (pause,
//                               resume) or lost or got the focus (blur, focus)
//   h 840 0123456789abcdef      the state hash before frame 840 (StateHash); the last one is
//                               the state after the last frame
//   end 15012                   frames played; a file without it was cut short
// Frames only grow. Replaying gives the same game: the same state hashes (checked as it goes, a
// mismatch names the frame), the same report and the same store. Every frame is one fixed step
// (1/60 s): the window client plays a person's game on those steps too. Version 1 files (no ads
// and window lines, no final hash) still read.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Vec.h"

namespace platform {
class World;
}

namespace app {

struct ReplayEvent {
    long frame = 0;
    platform::InputSystem::Kind kind = platform::InputSystem::Kind::Press;
    platform::Vec2 position{};
    int finger = 0;
    bool operator==(const ReplayEvent&) const = default;
};

// What the window did to the game in one frame (HostEvents without the quit).
struct ReplayWindowEvent {
    enum class Kind { Pause, Resume, Blur, Focus };
    long frame = 0;
    Kind kind = Kind::Pause;
    bool operator==(const ReplayWindowEvent&) const = default;
};

struct ReplayFile {
    static constexpr int kVersion = 2;
    uint64_t seed = 1;
    std::string content;
    int levels = 0;
    std::string driver = "bot";
    std::string ads;
    long hashEvery = 60;
    int64_t clock = 0;
    std::vector<ReplayEvent> events;
    std::vector<ReplayWindowEvent> window;
    std::vector<std::pair<long, uint64_t>> hashes;
    long endFrame = -1;
};

std::string WriteReplay(const ReplayFile& file);
// Nothing, with `error` naming the line, for a file that is not a whole, well-formed replay.
std::optional<ReplayFile> ParseReplay(const std::string& text, std::string& error);

// A digest of every file under the content directory (names and bytes): replays and reports
// say which tuning they were made with.
std::string ContentVersion(const std::filesystem::path& contentDir);

// Every object's name, active flag and world pose, the crowd's size, the player's grid and the
// coins, folded into 64 bits: equal hashes, equal games.
uint64_t StateHash(platform::World& world);

// The device clock of a recorded or replayed run: it starts at `start` and moves with the frames.
class ReplayClock {
  public:
    explicit ReplayClock(int64_t start) : start_(start) {}
    // Sets the device clock for the frame about to run (`frames` played so far).
    void Set(long frames) const;
    int64_t start() const { return start_; }
    // Now, in seconds since 1970.
    static int64_t Now();

  private:
    int64_t start_;
};

// Writes down the input layer's events and the state hash every `hashEvery` frames.
class ReplayRecorder {
  public:
    // `frames` tells the frames played so far: an event queued now is fed before that frame.
    ReplayRecorder(platform::InputSystem& input, ReplayFile header, std::function<long()> frames);
    ~ReplayRecorder();
    // Before each frame: the frame about to run.
    void BeforeFrame(long frame, platform::World& world);
    // The window's events polled for the frame about to run.
    void Window(const platform::HostEvents& events);
    // After the last frame (before the store is flushed): the final state's hash goes in too.
    ReplayFile Finish(long frames, platform::World& world);

  private:
    platform::InputSystem& input_;
    ReplayFile file_;
    std::function<long()> frames_;
};

// Feeds the recorded events back and checks the hashes; the first mismatch is kept in error().
class ReplayPlayer {
  public:
    explicit ReplayPlayer(ReplayFile file) : file_(std::move(file)) {}
    // Before each frame: queues that frame's events (and any left behind) and checks its hash.
    // False once the game has left the recorded one.
    bool BeforeFrame(long frame, platform::InputSystem& input, platform::World& world);
    // The recorded window events of `frame`, into the events the host reports for it.
    void WindowEvents(long frame, platform::HostEvents& events) const;
    // After the last frame: checks the recorded final state (files without one pass).
    bool AtEnd(long frames, platform::World& world);
    bool diverged() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const ReplayFile& file() const { return file_; }
    // Every recorded event was fed.
    bool done() const { return nextEvent_ >= file_.events.size(); }

  private:
    bool CheckHash(long frame, platform::World& world);

    ReplayFile file_;
    size_t nextEvent_ = 0;
    size_t nextHash_ = 0;
    std::string error_;
};

}  // namespace app
