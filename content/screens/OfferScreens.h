#pragma once
// Widgets of the offer screens, added to screens the canvas builder has already made (each has its
// btn_Close from the canvas), and wired to their fields. Paths the bot and tests press:
//
//   Canvas/Popup_ExtraCoin/btn_Claim             the plane's coins for a rewarded ad
//   Canvas/Popup_Reinforcements/btn_Accept       the reinforcement unit for a rewarded ad
//   Canvas/Popup_NewHero/btn_Collect             the new hero's coins (for an ad after the first)
//   Canvas/Popup_CardScreen/btn_Melee, btn_Range the two tabs of hero cards
//   Canvas/Popup_CardScreen/Grid_img_Melee/pm3   a hero's card (faces img_card_unlocked, img_card_locked)
//   Canvas/Popup_BonusLevel/Panel/Box1 .. Box3   the bonus boxes (children Content, Lid)
//   Canvas/Popup_BonusLevel/Panel/btn_Continue   closes the boxes and goes on to the next round
//
// The reinforcement offer shows a small model of the unit (melee or ranged) under ParentHeroPos.
namespace Quarrytide::Ui_Manager {
class Popup_ExtraCoin;
class Popup_Reinforcements;
class Popup_NewHero;
class Popup_CardScreen;
class Popup_BonusLevel;
}  // namespace Quarrytide::Ui_Manager
namespace Quarrytide::Character {
class CharacterRoster;
}

namespace content {

void BuildExtraCoinWidgets(Quarrytide::Ui_Manager::Popup_ExtraCoin& screen);
void BuildReinforcementWidgets(Quarrytide::Ui_Manager::Popup_Reinforcements& screen);
void BuildNewHeroWidgets(Quarrytide::Ui_Manager::Popup_NewHero& screen);
void BuildBonusBoxWidgets(Quarrytide::Ui_Manager::Popup_BonusLevel& screen);
// The tabs, and a card for every player hero of the roster but the default soldier, in level order.
void BuildHeroCardWidgets(Quarrytide::Ui_Manager::Popup_CardScreen& screen,
                          const Quarrytide::Character::CharacterRoster& roster);

}  // namespace content
