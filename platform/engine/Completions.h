#pragma once
// Work finished on another thread (an HTTP transfer, an SDK simulator's timer) comes back to the
// game through this queue, because game objects are only touched on the main thread.
//
//   any thread:  queue->Post(owner, [=] { ... });   // cheap; never runs the function itself
//   main thread: World::Step drains the queue in the Completions phase (after input, before the
//                fixed steps), runs each completion whose owner still exists, in posting order,
//                and drops (destroys without running) those whose owner is gone.
//
// The owner is a Ref taken on the main thread when the work was started (a Ref is a plain value:
// copying it to a worker is safe, reading it there is not), or a weak_ptr for owners that are not
// scene objects. A completion that posts another sees it in the next frame.
//
// World::completions() hands out a shared_ptr: a worker keeps the queue alive even if the world
// goes first; once the world is gone the queue is closed and later posts are dropped.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {

class CompletionQueue {
  public:
    using Fn = std::function<void()>;

    // Any thread. False when the queue is closed (the completion is dropped at once).
    bool Post(Ref<Object> owner, Fn fn);
    bool Post(std::weak_ptr<const void> owner, Fn fn);

    // Main thread: runs what arrived so far; returns how many ran.
    size_t Drain();
    // Completions dropped because their owner was gone (or the queue closed).
    size_t dropped() const;
    size_t pending() const;
    // Drops what is queued and refuses later posts.
    void Close();

  private:
    struct Item {
        bool byRef;
        Handle ref;
        std::weak_ptr<const void> weak;
        Fn fn;
    };
    bool Push(Item item);

    mutable std::mutex mutex_;
    std::vector<Item> queued_;
    std::vector<Item> draining_;  // main thread only; kept to reuse its buffer
    size_t dropped_ = 0;
    bool closed_ = false;
};

}  // namespace platform
