#pragma once
// What every simulated SDK shares: it records each call, and answers through the callback queue,
// recording each answer when it is delivered. Answers for a simulator that is gone are dropped.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/CallbackQueue.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/sim/SimSettings.h"

namespace platform::sdk {

class SimulatorBase {
  public:
    const SimSettings& settings() const { return settings_; }
    SimSettings& settings() { return settings_; }

  protected:
    SimulatorBase(std::string sdk, SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log);
    ~SimulatorBase() = default;
    SimulatorBase(const SimulatorBase&) = delete;
    SimulatorBase& operator=(const SimulatorBase&) = delete;

    void Call(std::string op, std::string unit = {}, std::string detail = {});
    // Runs `fn` on a later frame, at least `delay` real seconds from now, and records it as the
    // callback `op` then.
    void Answer(double delay, std::string op, std::string unit, std::string detail, std::function<void()> fn);

    SimSettings settings_;

  private:
    std::string sdk_;
    std::shared_ptr<CallbackQueue> queue_;
    SdkCallLog& log_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::sdk
