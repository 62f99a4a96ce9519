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
    std::vector<Entry> due;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->due <= unscaledNow) {
            due.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Entry& e : due) e.fn();
}

}  // namespace platform::sdk
