/*
 * Logs each call as it is made and each answer as it is delivered, both stamped with
 * CallbackQueue::Now() and told apart by the final flag, false for a call and true for an answer.
 */
#include "platform/sdk/sim/SimulatorBase.h"

namespace platform::sdk {

SimulatorBase::SimulatorBase(std::string sdk, SimSettings settings, std::shared_ptr<CallbackQueue> queue,
                             SdkCallLog& log)
    : settings_(std::move(settings)), sdk_(std::move(sdk)), queue_(std::move(queue)), log_(log) {}

void SimulatorBase::Call(std::string op, std::string unit, std::string detail) {
    log_.Record({CallbackQueue::Now(), sdk_, std::move(op), std::move(unit), std::move(detail), false});
}

void SimulatorBase::Answer(double delay, std::string op, std::string unit, std::string detail,
                           std::function<void()> fn) {
    std::weak_ptr<int> alive = alive_;
    queue_->Post(delay, [this, alive, op = std::move(op), unit = std::move(unit), detail = std::move(detail),
                         fn = std::move(fn)] {
        // The queued closure holds a raw this, so this test must come before log_ and sdk_ are
        // touched.
        if (alive.expired()) return;
        log_.Record({CallbackQueue::Now(), sdk_, op, unit, detail, true});
        fn();
    });
}

}  // namespace platform::sdk
