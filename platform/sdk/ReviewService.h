#pragma once
// The in-app review service: prepare a review flow, then launch it. Both answer later on the
// main thread through the frame loop.
#include <functional>
#include <memory>

namespace platform::sdk {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, ErrorRequestingFlow, ErrorLaunchingFlow };
const char* ToString(ReviewErrorCode code);

// A prepared review request; opaque to the game.
struct ReviewInfo {
    int id = 0;
};

class ReviewService {
  public:
    virtual ~ReviewService() = default;

    virtual void RequestReviewFlow(
        std::function<void(std::shared_ptr<ReviewInfo>, ReviewErrorCode)> answer) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void(ReviewErrorCode)> answer) = 0;
};

}  // namespace platform::sdk
