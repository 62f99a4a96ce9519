#pragma once
// Widgets of the pre-battle screen and the three result screens, added to screens the canvas
// builder has already made, and wired to their fields. Paths the bot and tests press:
//
//   Canvas/Popup_HomeStartMerge/btn_updateMelee/Btn_melee      buy or place a melee unit
//   Canvas/Popup_HomeStartMerge/btn_updateRange/Btn_range      buy or place a ranged unit
//   Canvas/Popup_HomeStartMerge/btn_StartFight/btn_Start       start the fight
//   Canvas/Popup_HomeStartMerge/btn_Card                       hero cards
//   Canvas/Popup_HomeStartMerge/SpeedUp                        x1 / x2 battle speed
//   Canvas/Popup_Victory/btn_accept, .../btn_nothank           multiplied reward / plain reward
//   Canvas/Popup_LoseMerge/btn_accept, .../btn_nothank
//   Canvas/Popup_LoseRun/btn_Continue
//
// Each buying button holds its price text, coin icon, ad icon and ad label; each multiplier bar
// (UI_lucky_victory, UI_lucky_Lose) holds its needle "rec" and the seven zone labels.
namespace Quarrytide::Ui_Manager {
class Popup_HomeStartMerge;
class Popup_Victory;
class Popup_LoseMerge;
class Popup_LoseRun;
}  // namespace Quarrytide::Ui_Manager

namespace content {

void BuildHomeStartMergeWidgets(Quarrytide::Ui_Manager::Popup_HomeStartMerge& screen);
void BuildVictoryWidgets(Quarrytide::Ui_Manager::Popup_Victory& screen);
void BuildLoseMergeWidgets(Quarrytide::Ui_Manager::Popup_LoseMerge& screen);
void BuildLoseRunWidgets(Quarrytide::Ui_Manager::Popup_LoseRun& screen);

}  // namespace content
