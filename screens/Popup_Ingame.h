#pragma once
// The in-game display, always up: the level line and the coin balance. It owns the count-up
// through which every reward reaches the balance (VariableSystem::PlusCoin), and moves its coin
// display aside while a medium-rectangle ad is on screen.
#include <cstdint>
#include <list>

#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_Ingame : public PopUpBase {
  public:
    static inline platform::Ref<Popup_Ingame> instance;

    // Wait before the first step of a count-up and between its three steps.
    static constexpr float kCountStepSeconds = 0.5f;

    platform::Ref<platform::Text> txt_Level;
    platform::Ref<platform::Text> txt_value_Coin;
    platform::Ref<platform::GameObject> imgRound;
    platform::Ref<platform::GameObject> TargetPosMrec;
    platform::Ref<platform::GameObject> TargetPosNoMrec;
    // Running total of the count-ups in progress, kept in the store.
    static constexpr const PrefValue<float>& CountTxt = StoreKeys::CountTxt;

    void Awake() override;
    void Start() override;
    // Hiding the display ends its count-ups: what they had still to add is credited at once.
    void OnDisable() override;

    // The translation of "LEVEL" in upper case, a blank and the current level.
    void SetTextLevel();
    // The balance in its short form; a balance text that does not read is shown as it is.
    void SetTextCoin();
    // Starts the count-up of `coin`, credited `index` at a time (PlusCoin passes coin / 3).
    void textRun(uint64_t index, uint64_t coin);
    // 0.5 s, then `step`, `step` and the rest of `total`, 0.5 s apart; each step reads, adds to
    // and writes back the stored balance, so other writes in between are kept.
    platform::Coroutine DelayTextCoin(uint64_t step, uint64_t total);
    // The coin display's place while an MREC is up, and without one.
    void SetTargetMrec();
    void SetTargetNoMrec();

  private:
    // What each running count-up has still to add.
    std::list<uint64_t> pending_;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_Ingame;
