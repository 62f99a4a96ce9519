#pragma once
// A host is what a front end gives the game: where input comes from, how long a frame lasts,
// where a finished frame goes, where sound goes and (later) how HTTP travels. The runtime
// (runtime/Runtime.h) drives one host per program, every frame:
//
//   host.Poll(input, events)   feed this frame's finger events into the InputSystem
//                              (Press / Move / Release / Cancel, screen pixels, origin bottom-left)
//                              and report window events (quit, pause, focus)
//   dt = host.FrameTime()      seconds of real time the frame stands for
//   world.Step(dt)
//   host.Present(view)         show the frame; `view` is filled only when WantsFrameView()
//
// Audio() is asked once at start: the backend the world's sounds go to (nullptr keeps the
// recording backend). Http() is asked once too: the HTTP client the game's transfers go through
// (nullptr: the runtime makes the libcurl one; a browser host would carry them through fetch).
// Every call comes on the main thread. Implementations: HeadlessHost (HeadlessHost.h) for the
// runner and tests, the SDL window host in client/.
#include <memory>
#include <optional>

namespace platform {

class AudioBackend;
class HttpClient;
class InputSystem;
struct FrameView;

// What happened to the program's window or app since the last poll.
struct HostEvents {
    bool quit = false;            // close the program after this frame
    std::optional<bool> paused;   // went to / came back from the background
    std::optional<bool> focused;  // lost / regained focus
};

class Host {
  public:
    virtual ~Host() = default;

    virtual void Poll(InputSystem& input, HostEvents& events) = 0;
    // Real seconds since the previous frame (0 or less counts as 0).
    virtual double FrameTime() = 0;
    // Whether Present needs the frame view; filling one walks the scene.
    virtual bool WantsFrameView() const { return true; }
    virtual void Present(const FrameView& view) = 0;

    virtual std::shared_ptr<AudioBackend> Audio() { return nullptr; }
    virtual std::shared_ptr<HttpClient> Http() { return nullptr; }
};

}  // namespace platform
