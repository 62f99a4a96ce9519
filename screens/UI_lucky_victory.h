#pragma once
// The multiplier bar of the victory screen.
#include "screens/LuckyMultiplierBar.h"

namespace Quarrytide::Ui_Manager {

class UI_lucky_victory : public LuckyMultiplierBar {
  public:
    // After a failed ad: the needle sweeps from 30 to -31 degrees again and is read again.
    void resetLUcky();
    // The accept button previews the victory reward times the zone's multiplier.
    void bonus_spin() override;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::UI_lucky_victory;
