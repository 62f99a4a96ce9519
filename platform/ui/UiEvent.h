#pragma once
// A list of callbacks run in the order they were added, used for widget events (a button's onClick,
// a slider's onValueChanged) and by game code for its own notifications.
//
// What a listener may do while the event runs: add listeners (they run from the next Invoke on),
// remove any listener (a removed one that has not run yet is skipped), invoke the event again, or
// destroy the widget that owns the event (the running Invoke keeps what it needs alive).
// A listener added with an owner is skipped and dropped once that owner is destroyed, so a
// callback into a destroyed component never runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {

using ListenerId = uint64_t;  // 0 is never handed out

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;

    ListenerId AddListener(Listener fn) { return Add(std::move(fn), Ref<Object>{}, false); }
    ListenerId AddListener(Object& owner, Listener fn) {
        return Add(std::move(fn), Ref<Object>(&owner), true);
    }

    // False when no listener has that id (already removed, or never added here).
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            entries_.erase(it);
            return true;
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
            if (!e->owned || e->owner) return false;
            e->removed = true;
            return true;
        });
        if (entries_.empty()) return;
        // From here on only the snapshot is touched: a listener may destroy this event's owner.
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e->removed && (!e->owned || e->owner)) e->fn(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        Listener fn;
        Ref<Object> owner;
        bool owned;
        bool removed = false;
    };

    ListenerId Add(Listener fn, Ref<Object> owner, bool owned) {
        if (!fn) return 0;
        ListenerId id = ++lastId_;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), owner, owned}));
        return id;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace platform
