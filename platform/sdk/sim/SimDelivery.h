#pragma once
// How the stand-ins answer: on the main thread, in the next frame's completions phase, and not at
// all once the stand-in that promised the answer is gone.
#include <functional>
#include <memory>

#include "platform/engine/World.h"
#include "platform/log/Debug.h"

namespace platform::sdk {

inline void AnswerLater(const std::shared_ptr<const void>& alive, std::function<void()> fn) {
    if (!fn) return;
    if (!World::HasCurrent()) {
        Debug::LogWarning("SDK stand-in: no frame loop to answer on; the answer is dropped");
        return;
    }
    World::Current().completions()->Post(std::weak_ptr<const void>(alive), std::move(fn));
}

}  // namespace platform::sdk
