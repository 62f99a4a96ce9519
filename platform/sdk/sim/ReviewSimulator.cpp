/*
 * Plays the two steps of an in-app review, each with a delayed answer. RequestReviewFlow hands out
 * a numbered ReviewInfo or an error, and LaunchReviewFlow expects that info back. Settings decide
 * whether either step fails.
 */
#include "platform/sdk/sim/ReviewSimulator.h"

namespace platform::sdk {

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "NoError";
}

ReviewSimulator::ReviewSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log)
    : SimulatorBase("review", std::move(settings), std::move(queue), log) {}

void ReviewSimulator::RequestReviewFlow(std::function<void(std::shared_ptr<ReviewInfo>, ReviewErrorCode)> answer) {
    Call("RequestReviewFlow");
    const bool fails = settings_.reviewRequestFails;
    // A number is taken even when the request is going to fail, so the ids handed out can have
    // gaps.
    const int id = nextId_++;
    Answer(0.2, "RequestReviewFlow.Answer", {}, fails ? "ErrorRequestingFlow" : "NoError", [fails, id, answer] {
        if (fails)
            answer(nullptr, ReviewErrorCode::ErrorRequestingFlow);
        else
            answer(std::make_shared<ReviewInfo>(ReviewInfo{id}), ReviewErrorCode::NoError);
    });
}

void ReviewSimulator::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void(ReviewErrorCode)> answer) {
    Call("LaunchReviewFlow");
    // A missing info is checked first, so passing on the null from a failed request gives
    // InvalidRequest even when the settings make launches fail. The code is settled before the
    // answer is queued.
    const ReviewErrorCode code = !info                        ? ReviewErrorCode::InvalidRequest
                                 : settings_.reviewLaunchFails ? ReviewErrorCode::ErrorLaunchingFlow
                                                               : ReviewErrorCode::NoError;
    Answer(0.5, "LaunchReviewFlow.Answer", {}, ToString(code), [code, answer] { answer(code); });
}

}  // namespace platform::sdk
