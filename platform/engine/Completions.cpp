/*
 * Carries callbacks from any thread to the one that drains them. Post stores the owner as a handle
 * or weak pointer, Push queues the item under the mutex, and Drain swaps the batch out and runs it
 * unlocked.
 */
#include "platform/engine/Completions.h"

#include <utility>

namespace platform {

bool CompletionQueue::Post(Ref<Object> owner, Fn fn) {
    return Push({true, owner.GetHandle(), {}, std::move(fn)});
}

bool CompletionQueue::Post(std::weak_ptr<const void> owner, Fn fn) {
    return Push({false, Handle{}, std::move(owner), std::move(fn)});
}

bool CompletionQueue::Push(Item item) {
    std::lock_guard lock(mutex_);
    if (closed_ || !item.fn) {
        ++dropped_;
        return false;  // the item is destroyed here, under the lock, like any other drop
    }
    queued_.push_back(std::move(item));
    return true;
}

size_t CompletionQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) return 0;
        // Running from a separate list lets callbacks Post without deadlock; what they add waits
        // for the next Drain.
        draining_.swap(queued_);
    }
    size_t ran = 0, gone = 0;
    for (Item& item : draining_) {
        // Checked at the item's turn, so an owner destroyed by an earlier callback of this batch
        // is noticed.
        const bool alive = item.byRef ? HandleTable::Get(item.ref) != nullptr : !item.weak.expired();
        if (!alive) {
            ++gone;
            continue;
        }
        // Held by the weak owner while it runs, so the owner cannot vanish mid-call.
        auto keep = item.byRef ? nullptr : item.weak.lock();
        if (!item.byRef && !keep) {
            ++gone;
            continue;
        }
        item.fn();
        ++ran;
    }
    draining_.clear();
    if (gone) {
        std::lock_guard lock(mutex_);
        dropped_ += gone;
    }
    return ran;
}

size_t CompletionQueue::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

size_t CompletionQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queued_.size();
}

void CompletionQueue::Close() {
    // Declared outside the locked block so that captured objects are destroyed after the mutex is
    // released; a destructor that calls the queue would otherwise deadlock.
    std::vector<Item> drop;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped_ += queued_.size();
        drop.swap(queued_);
    }
}

}  // namespace platform
