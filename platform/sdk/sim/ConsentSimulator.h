#pragma once
// The consent SDK on this machine: whether a form is required, and how the user answers it
// (ads.sim.consent.*). Ads may be requested when no form is required or the form was accepted.
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/sim/SimulatorBase.h"

namespace platform::sdk {

class ConsentSimulator : public ConsentSdk, public SimulatorBase {
  public:
    ConsentSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log);

    void RequestConsentInfoUpdate(ConsentAnswer answer) override;
    void LoadAndShowConsentFormIfRequired(ConsentAnswer answer) override;
    bool CanRequestAds() const override;

  private:
    bool updated_ = false;
    bool accepted_ = false;
};

}  // namespace platform::sdk
