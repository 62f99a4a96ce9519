/*
 * Converts dependency statuses to their lower-case text and back through one shared table, scanned
 * in order.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <utility>

namespace platform::sdk {

namespace {
constexpr std::pair<DependencyStatus, const char*> kNames[] = {
    {DependencyStatus::Available, "available"},
    {DependencyStatus::UnavailableDisabled, "unavailable_disabled"},
    {DependencyStatus::UnavailableInvalid, "unavailable_invalid"},
    {DependencyStatus::UnavailableMissing, "unavailable_missing"},
    {DependencyStatus::UnavailablePermission, "unavailable_permission"},
    {DependencyStatus::UnavailableUpdating, "unavailable_updating"},
    {DependencyStatus::UnavailableUpdaterequired, "unavailable_updaterequired"},
    {DependencyStatus::UnavailableOther, "unavailable_other"},
};
}  // namespace

const char* ToString(DependencyStatus status) {
    for (auto [s, name] : kNames)
        if (s == status) return name;
    // Reached only by a value with no row in the table, which then reads the same as
    // UnavailableOther.
    return "unavailable_other";
}

// Text must match a row exactly; otherwise `out` keeps its old value, so a default set by the
// caller beforehand survives.
bool ParseDependencyStatus(const std::string& text, DependencyStatus& out) {
    for (auto [s, name] : kNames)
        if (text == name) {
            out = s;
            return true;
        }
    return false;
}

}  // namespace platform::sdk
