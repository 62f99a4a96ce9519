// Minimal: the owning area completes this.
#pragma once
// The in-game display: level line and coin balance, always up. It owns the count-up through
// which every reward reaches the balance (VariableSystem::PlusCoin).
//
// Minimal form: the coin text shows the balance as a plain number until the short-number format
// exists; the level line, the MREC layout and the rest of the display are not here yet.
#include <cstdint>

#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_Ingame : public PopUpBase {
  public:
    static inline platform::Ref<Popup_Ingame> instance;

    platform::Ref<platform::Text> txt_Level;
    platform::Ref<platform::Text> txt_value_Coin;
    // Running total of the count-ups in progress, kept in the store.
    static constexpr const PrefValue<float>& CountTxt = StoreKeys::CountTxt;

    void Awake() override { instance = this; }

    void SetTextCoin();
    // Starts the count-up of `coin`, credited `index` at a time (PlusCoin passes coin / 3).
    void textRun(uint64_t index, uint64_t coin);
    // 0.5 s, then `step`, `step` and the rest of `total`, 0.5 s apart; each step reads, adds to
    // and writes back the stored balance, so other writes in between are kept.
    platform::Coroutine DelayTextCoin(uint64_t step, uint64_t total);
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_Ingame;
