#pragma once
// Where SDK answers wait until the frame loop hands them to the game on the main thread.
//
// Post never runs the callback inside the call that posted it: an answer is due at the earliest
// on the next delivery, which the frame loop runs once per frame (in order of due time, then of
// posting). What a delivered callback posts for at once is delivered in the same round of
// delivery, up to kMaxRounds deep. Due times count real (unscaled) seconds, since a full-screen ad freezes game time.
// Delivery is the one seam between the SDKs and the frame loop (Sdks hooks it into the world).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::sdk {

class CallbackQueue {
  public:
    // Runs `fn` on a delivery at least `delaySeconds` of real time from now.
    void Post(double delaySeconds, std::function<void()> fn);
    static constexpr int kMaxRounds = 16;

    // Runs every callback due at `unscaledNow`, and those they post that are due by then.
    void Deliver(double unscaledNow);
    void Clear() { entries_.clear(); }
    size_t Pending() const { return entries_.size(); }
    // The real time the queue counts from (the current world's unscaled time).
    static double Now();

  private:
    struct Entry {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    uint64_t nextOrder_ = 0;
};

}  // namespace platform::sdk
