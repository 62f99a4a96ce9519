#pragma once
// A list of parameterless callbacks, run in the order they subscribed.
//
// A callback may subscribe or unsubscribe anything (itself included) while the list is raised:
// callbacks subscribed during a raise first run on the next raise; callbacks unsubscribed during
// a raise are skipped if their turn has not come yet.
//
// Thousands of soldiers subscribe in one frame and leave together, so subscribing appends and
// unsubscribing only marks the slot; marked slots are dropped after a raise, or once they
// outnumber the live ones. The slots live in a deque: appending during a raise never moves the
// callback that is running.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

template <class Action = std::function<void()>>
class RoundEvent {
  public:
    using Subscription = uint64_t;

    Subscription Subscribe(Action callback) {
        slots_.push_back({++lastId_, std::move(callback), true});
        ++live_;
        return lastId_;
    }

    void Unsubscribe(Subscription id) {
        // Ids only grow, so the slots stay sorted by id.
        auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                                   [](const Slot& s, Subscription wanted) { return s.id < wanted; });
        if (it == slots_.end() || it->id != id || !it->live) return;
        it->live = false;
        --live_;
        if (raising_ == 0 && slots_.size() - live_ > std::max<size_t>(live_, kCompactAt)) Compact();
    }

    void Raise() const {
        // Only the slots there when the raise began; the deque keeps them in place while callbacks
        // append. Nested raises see what was appended before them, as a new raise would.
        const size_t end = slots_.size();
        ++raising_;
        struct Done {
            const RoundEvent& e;
            ~Done() {
                if (--e.raising_ == 0 && e.slots_.size() != e.live_) e.Compact();
            }
        } done{*this};
        for (size_t i = 0; i < end; ++i) {
            const Slot& s = slots_[i];
            if (s.live && s.callback) s.callback();
        }
    }

    size_t Count() const { return live_; }
    void Clear() {
        for (auto& s : slots_) s.live = false;
        live_ = 0;
        if (raising_ == 0) slots_.clear();
    }

  private:
    // Below this many marked slots compaction waits for the next raise.
    static constexpr size_t kCompactAt = 32;

    struct Slot {
        Subscription id;
        Action callback;
        bool live;
    };

    void Compact() const {
        slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.live; }),
                     slots_.end());
    }

    // Raise is const for its callers; compacting after it changes no subscription.
    mutable std::deque<Slot> slots_;
    mutable int raising_ = 0;
    size_t live_ = 0;
    Subscription lastId_ = 0;
};
