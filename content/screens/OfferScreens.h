#pragma once
// Widgets of the offer screens, added to screens the canvas builder has already made (each has its
// btn_Close from the canvas), and wired to their fields. Paths the bot and tests press:
//
//   Canvas/Popup_ExtraCoin/btn_Claim             the plane's coins for a rewarded ad
//   Canvas/Popup_Reinforcements/btn_Accept       the reinforcement unit for a rewarded ad
//
// The reinforcement offer shows a small model of the unit (melee or ranged) under ParentHeroPos.
namespace Quarrytide::Ui_Manager {
class Popup_ExtraCoin;
class Popup_Reinforcements;
}  // namespace Quarrytide::Ui_Manager

namespace content {

void BuildExtraCoinWidgets(Quarrytide::Ui_Manager::Popup_ExtraCoin& screen);
void BuildReinforcementWidgets(Quarrytide::Ui_Manager::Popup_Reinforcements& screen);

}  // namespace content
