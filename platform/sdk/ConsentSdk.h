#pragma once
// The consent SDK: refresh what the user agreed to, show the consent form where one is required,
// and say whether ads may be requested. Answers come on the main thread through the frame loop.
#include <functional>
#include <optional>
#include <string>

namespace platform::sdk {

struct ConsentError {
    int code = 0;
    std::string message;
};

using ConsentAnswer = std::function<void(std::optional<ConsentError>)>;

class ConsentSdk {
  public:
    virtual ~ConsentSdk() = default;

    virtual void RequestConsentInfoUpdate(ConsentAnswer answer) = 0;
    // Answers when the form is dismissed (at once when none was required).
    virtual void LoadAndShowConsentFormIfRequired(ConsentAnswer answer) = 0;
    virtual bool CanRequestAds() const = 0;
};

}  // namespace platform::sdk
