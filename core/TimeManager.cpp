#include "core/TimeManager.h"

#include "core/DateTime.h"
#include "core/VariableSystem.h"

namespace {

void StoreNow() {
    VariableSystem::LastTimeLogin(DateTime::Now().ToIsoString());
}

// The last login only moves forward: a clock set back and forward again must not make a second
// new day (and a second daily gift) out of the same date.
void StoreNowUnlessEarlier() {
    auto last = DateTime::ParseIso(VariableSystem::LastTimeLogin());
    if (last && DateTime::Now().ticks < last->ticks) return;
    StoreNow();
}

}  // namespace

bool TimeManager::CheckIfTimePassMidnight() {
    if (VariableSystem::LastTimeLogin().empty()) StoreNow();
    std::string stored = VariableSystem::LastTimeLogin();
    auto last = DateTime::ParseIso(stored);
    if (!last) {
        // Start again from now so the next day is a new day; today's claim stays as it was.
        platform::Debug::LogError("LastTimeLogin \"" + stored +
                                  "\" is not a date; the day check starts again from now");
        StoreNow();
        return false;
    }
    DateTime now = DateTime::Now();
    if (last->SameDate(now) || now.ticks < last->ticks) {
        platform::Debug::Log("Still in same day");
        StoreNowUnlessEarlier();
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
    StoreNowUnlessEarlier();
}
