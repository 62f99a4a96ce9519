#pragma once
// The day-change check: keeps the last-login moment and raises the new-day flag that the daily
// gift and the online reward consume.
#include "platform/engine/Engine.h"

class TimeManager : public platform::Component {
  public:
    static inline platform::Ref<TimeManager> Instance;

    void Awake() override { Instance = this; }

    // Compares the stored last-login date with today's local date: same day clears the new-day
    // flag, another day sets it and clears today's daily-gift claim; either way the last login
    // becomes now. Returns false, changing nothing, when the stored text does not read as a date.
    bool CheckIfTimePassMidnight();

    void OnApplicationFocus(bool hasFocus) override;
};
