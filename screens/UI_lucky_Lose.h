#pragma once
// The multiplier bar of the merge-defeat screen. After a failed ad its needle sweeps a wider arc,
// past the outermost zones, so the multiplier stays at the last zone it crossed while it is out.
#include "screens/LuckyMultiplierBar.h"

namespace Quarrytide::Ui_Manager {

class UI_lucky_Lose : public LuckyMultiplierBar {
  public:
    static constexpr float kWideAngle = 49.f;

    // After a failed ad: the needle sweeps from 49 to -49 degrees and is read again.
    void resetLuckyLose();
    // The accept button previews the whole defeat reward times the zone's multiplier.
    void bonus_spin() override;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::UI_lucky_Lose;
