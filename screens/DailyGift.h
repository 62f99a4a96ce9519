// Minimal: the owning area completes this.
#pragma once
// The seven-day daily-gift calendar.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class DailyGift : public PopUpBase {
  public:
    static inline platform::Ref<DailyGift> instance;

    void Awake() override { instance = this; }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::DailyGift;
