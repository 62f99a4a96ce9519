/*
 * Plays the consent update and the consent form as delayed answers and keeps what they led to in
 * two flags. CanRequestAds reads only those flags and the settings, so its result changes when an
 * answer is delivered, not when a request is made.
 */
#include "platform/sdk/sim/ConsentSimulator.h"

namespace platform::sdk {
namespace {

// A consent form takes the user a moment.
constexpr double kFormSeconds = 1.0;

}  // namespace

ConsentSimulator::ConsentSimulator(SimSettings settings, std::shared_ptr<CallbackQueue> queue, SdkCallLog& log)
    : SimulatorBase("consent", std::move(settings), std::move(queue), log) {}

void ConsentSimulator::RequestConsentInfoUpdate(ConsentAnswer answer) {
    Call("RequestConsentInfoUpdate");
    const bool fails = settings_.consentUpdateFails;
    Answer(0.1, "RequestConsentInfoUpdate.Answer", {}, fails ? "error" : "ok", [this, fails, answer] {
        if (fails) {
            answer(ConsentError{1, "Consent information could not be updated"});
            return;
        }
        // Set before the answer, so the caller can already ask CanRequestAds from inside it. A
        // failed update leaves the flag as it was.
        updated_ = true;
        answer(std::nullopt);
    });
}

void ConsentSimulator::LoadAndShowConsentFormIfRequired(ConsentAnswer answer) {
    Call("LoadAndShowConsentFormIfRequired", {}, settings_.consentRequired ? "required" : "not required");
    // The answer is queued even with no form to show, so callers meet the same order of events
    // either way. accepted_ is left alone, since it does not count when no form is required.
    if (!settings_.consentRequired) {
        Answer(0, "ConsentForm.Dismissed", {}, "not required", [answer] { answer(std::nullopt); });
        return;
    }
    const ConsentFormAnswer how = settings_.consentForm;
    const char* detail = how == ConsentFormAnswer::Accept ? "accepted"
                         : how == ConsentFormAnswer::Dismiss ? "dismissed"
                                                              : "form error";
    Answer(kFormSeconds, "ConsentForm.Dismissed", {}, detail, [this, how, answer] {
        if (how == ConsentFormAnswer::Error) {
            answer(ConsentError{2, "Consent form could not be loaded"});
            return;
        }
        // Dismissing the form is not an error: the caller gets an empty answer just as for
        // acceptance and has to ask CanRequestAds to tell them apart.
        accepted_ = how == ConsentFormAnswer::Accept;
        answer(std::nullopt);
    });
}

bool ConsentSimulator::CanRequestAds() const {
    return updated_ && (!settings_.consentRequired || accepted_);
}

}  // namespace platform::sdk
