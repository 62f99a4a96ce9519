/*
 * Measures a stretch of play by remembering how long two records were at its start and reading
 * only what was added since. Requests come from the facade's call list, while shown, failed and
 * rewarded ads come from SDK callbacks matched by operation name. Counting changes nothing, so it
 * can be repeated as play goes on.
 */
#include "app/AdTally.h"

#include <string_view>

#include "ads/SX_Interface.h"
#include "platform/sdk/Sdks.h"

namespace app {
namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test comes first: with a shorter `s` the unsigned subtraction would wrap and substr
    // would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool IsRequest(std::string_view op) {
    return op == "ShowInterAds" || op == "ShowRewardAds" || op == "ShowAppOpenAd";
}

}  // namespace

size_t FacadeRequests() {
    const SX_Interface* facade = SX_Interface::current.Get();
    // This is the length of the whole call list, used as a starting position; IsRequest filters
    // the entries later. Without a facade it is 0, so one that appears afterwards is counted from
    // its first call.
    return facade ? facade->calls.size() : 0;
}

AdTally::AdTally()
    : sdkStart_(platform::sdk::Sdks::Log().Entries().size()), requestStart_(FacadeRequests()) {}

AdCounts AdTally::Count() const {
    AdCounts counts;
    if (const SX_Interface* facade = SX_Interface::current.Get())
        for (size_t i = requestStart_; i < facade->calls.size(); ++i)
            counts.requested += IsRequest(facade->calls[i]);
    const auto& log = platform::sdk::Sdks::Log().Entries();
    for (size_t i = sdkStart_; i < log.size(); ++i) {
        const auto& c = log[i];
        // Entries for calls into the SDKs are passed over; only what the SDKs reported back
        // counts.
        if (!c.callback) continue;
        const std::string_view op = c.op;
        // Full-screen formats only: banner and MREC come and go with the screens.
        const bool fullScreen =
            op.find("Banner") == std::string_view::npos && op.find("MRec") == std::string_view::npos;
        // Without this a banner's failed load would match "LoadFailedEvent" below and add to the
        // failures.
        if (!fullScreen) continue;
        if (EndsWith(op, "DisplayedEvent") || EndsWith(op, ".Opened")) ++counts.shown;
        // Loading and display failures share one counter. An "Ad.Answer" entry is a failure only
        // when its detail is "error".
        if (EndsWith(op, "LoadFailedEvent") || EndsWith(op, "DisplayFailedEvent") ||
            EndsWith(op, ".FailedToShow") || (EndsWith(op, "Ad.Answer") && c.detail == "error"))
            ++counts.failed;
        if (op == "OnRewardedAdReceivedRewardEvent") ++counts.rewarded;
    }
    return counts;
}

}  // namespace app
