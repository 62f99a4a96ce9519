#pragma once
// Timed sequences written as C++20 coroutines:
//
//   Coroutine Blink() {
//       co_await WaitForSeconds(0.5f);   // game time: pauses while the time scale is 0
//       co_await NextFrame();
//       co_await WaitUntil([&] { return done; });
//   }
//   StartCoroutine(Blink());
//
// A sequence runs at once up to its first wait, then resumes in the sequence phase of the frame
// loop (after Update). It belongs to the component that started it and is dropped, without
// resuming, when that component's object is switched off or destroyed. Awaiting another Coroutine
// runs it as a nested step and continues when it ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace platform {

using CoroutineId = uint64_t;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Coroutine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Seconds {
        double until;
        bool realtime;
    };
    struct Frame {
        uint64_t afterFrame;
    };
    struct Until {
        std::function<bool()> condition;
        bool whileTrue;
    };
    struct Nested {
        std::unique_ptr<Coroutine> child;
    };
    using Wait = std::variant<std::monostate, Seconds, Frame, Until, Nested>;

    struct promise_type {
        Wait wait;
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(Coroutine child);
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    // Runs until the next wait that is not yet over; returns true when the routine has finished.
    bool Advance();

  private:
    bool WaitIsOver();
    Handle h_{};
};

}  // namespace platform
