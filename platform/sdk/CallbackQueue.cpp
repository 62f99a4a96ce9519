#include "platform/sdk/CallbackQueue.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace platform::sdk {

double CallbackQueue::Now() {
    return World::HasCurrent() ? World::Current().unscaledTime() : 0.0;
}

void CallbackQueue::Post(double delaySeconds, std::function<void()> fn) {
    if (!fn) return;
    entries_.push_back({Now() + std::max(0.0, delaySeconds), nextOrder_++, std::move(fn)});
}

void CallbackQueue::Deliver(double unscaledNow) {
    // An answer that is due at once (a load right after initialisation) comes in the same
    // delivery; the bound keeps a callback that always posts another from holding the frame.
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<Entry> due;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->due <= unscaledNow) {
                due.push_back(std::move(*it));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) return;
        std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (Entry& e : due) e.fn();
    }
}

}  // namespace platform::sdk
