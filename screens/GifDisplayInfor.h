#pragma once
// One day cell of the daily-gift calendar: claimed (tick and dimming), today's gift (glow) or a
// later day (plain).
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace Quarrytide::Ui_Manager {

class GifDisplayInfor : public platform::Component {
  public:
    bool isNotAvailableYet = true;
    bool isTodayGift = false;
    platform::Ref<platform::GameObject> tick;
    platform::Ref<platform::GameObject> filter;
    platform::Ref<platform::GameObject> glowEffect;
    platform::Ref<platform::Text> giftValue;
    platform::Ref<platform::Text> giftDay;

    void UpdateDisplayInfor() {
        bool claimed = !isNotAvailableYet;
        if (platform::GameObject* t = tick.Get()) t->SetActive(claimed);
        if (platform::GameObject* f = filter.Get()) f->SetActive(claimed);
        if (platform::GameObject* g = glowEffect.Get()) g->SetActive(!claimed && isTodayGift);
    }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::GifDisplayInfor;
