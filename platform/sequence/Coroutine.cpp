/*
 * Runs a coroutine as a series of steps, with the promise's wait field as the link between the two
 * sides. Each await_transform stores what the routine waits for and suspends it; Advance tests
 * that wait, clears it and resumes. A nested routine lives inside its parent's wait, so destroying
 * the parent destroys the child too.
 */
#include "platform/sequence/Coroutine.h"

#include <exception>
#include <string>

#include "platform/engine/Time.h"
#include "platform/log/Debug.h"

namespace platform {

// Returning from here leads to final_suspend, so the routine counts as done; a parent awaiting it
// goes on as if it had ended normally.
void Coroutine::promise_type::unhandled_exception() {
    // An exception must not unwind through the frame loop: report it and end the sequence.
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("sequence stopped by an unknown exception");
    }
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
    wait = Seconds{Time::time() + static_cast<double>(w.seconds), false};
    return {};
}
std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Seconds{Time::unscaledTime() + static_cast<double>(w.seconds), true};
    return {};
}
std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
    wait = Frame{Time::frameCount()};
    return {};
}
std::suspend_always Coroutine::promise_type::await_transform(WaitUntil w) {
    wait = Until{std::move(w.condition), false};
    return {};
}
std::suspend_always Coroutine::promise_type::await_transform(WaitWhile w) {
    wait = Until{std::move(w.condition), true};
    return {};
}
std::suspend_always Coroutine::promise_type::await_transform(Coroutine child) {
    wait = Nested{std::make_unique<Coroutine>(std::move(child))};
    return {};
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (h_) h_.destroy();
}

bool Coroutine::WaitIsOver() {
    auto& w = h_.promise().wait;
    // Waits end within a microsecond of their time so float-step drift does not cost a frame.
    constexpr double kSlack = 1e-6;
    if (auto* s = std::get_if<Seconds>(&w))
        return (s->realtime ? Time::unscaledTime() : Time::time()) + kSlack >= s->until;
    if (auto* f = std::get_if<Frame>(&w)) return Time::frameCount() > f->afterFrame;
    // WaitUntil stores false and so ends when the condition is true; WaitWhile stores true and
    // ends when it is false.
    if (auto* u = std::get_if<Until>(&w)) return u->condition() != u->whileTrue;
    if (auto* n = std::get_if<Nested>(&w)) return n->child->Advance();
    return true;
}

bool Coroutine::Advance() {
    while (h_ && !h_.done()) {
        if (!WaitIsOver()) return false;
        // Cleared before resuming, since the resumed routine stores its next wait here; a routine
        // that ends stores none, and the loop then sees done().
        h_.promise().wait = std::monostate{};
        h_.resume();
        // A nested routine starts at once, within the same step as its parent.
        auto& w = h_.promise().wait;
        if (std::holds_alternative<std::monostate>(w)) continue;
        // A fresh wait is first tested on the next call, so even WaitForSeconds(0) gives up the
        // rest of this step.
        if (!std::holds_alternative<Nested>(w)) return h_.done();
    }
    return true;
}

}  // namespace platform
