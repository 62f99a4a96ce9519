/*
 * Translates ad error codes to names and back by scanning one table, so both directions agree.
 */
#include "platform/sdk/AdMediationSdk.h"

#include <array>
#include <utility>

namespace platform::sdk {
namespace {

// The array size is explicit, so a new code needs both a row and a larger count; without a row,
// ToString falls back to "Unspecified".
constexpr std::array<std::pair<AdErrorCode, const char*>, 9> kNames{{
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {AdErrorCode::InvalidConfiguration, "InvalidConfiguration"},
}};

}  // namespace

const char* ToString(AdErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "Unspecified";
}

// The match is exact and case-sensitive, and `out` is left untouched on failure.
bool ParseAdErrorCode(std::string_view name, AdErrorCode& out) {
    for (const auto& [c, n] : kNames)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

}  // namespace platform::sdk
