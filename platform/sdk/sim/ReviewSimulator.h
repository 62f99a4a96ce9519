#pragma once
// The in-app review service on this machine: prepares and "launches" a review flow, answering ok
// or with an error as ads.sim.review.request / ads.sim.review.launch say.
#include "platform/sdk/ReviewService.h"
#include "platform/sdk/sim/SimulatorBase.h"

namespace platform::sdk {

class ReviewSimulator : public ReviewService, public SimulatorBase {
  public:
    ReviewSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log);

    void RequestReviewFlow(std::function<void(std::shared_ptr<ReviewInfo>, ReviewErrorCode)> answer) override;
    void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void(ReviewErrorCode)> answer) override;

  private:
    int nextId_ = 1;
};

}  // namespace platform::sdk
