#include "core/TimeManager.h"

#include "core/DateTime.h"
#include "core/VariableSystem.h"

namespace {

void StoreNow() {
    VariableSystem::LastTimeLogin(DateTime::Now().ToIsoString());
}

}  // namespace

bool TimeManager::CheckIfTimePassMidnight() {
    if (VariableSystem::LastTimeLogin().empty()) StoreNow();
    std::string stored = VariableSystem::LastTimeLogin();
    auto last = DateTime::ParseIso(stored);
    if (!last) {
        platform::Debug::LogError("LastTimeLogin \"" + stored + "\" is not a date; day-change check skipped");
        return false;
    }
    DateTime now = DateTime::Now();
    if (last->SameDate(now)) {
        platform::Debug::Log("Still in same day");
        StoreNow();
        VariableSystem::isCheckIfTimePassMidnight(false);
    } else {
        platform::Debug::Log("Pass a day");
        StoreNow();
        VariableSystem::isCheckIfTimePassMidnight(true);
        VariableSystem::isCheckClaimDaily(false);
    }
    return true;
}

void TimeManager::OnApplicationFocus(bool /*hasFocus*/) {
    StoreNow();
}
