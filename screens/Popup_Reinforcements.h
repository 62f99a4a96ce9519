#pragma once
// The reinforcement offer of the support robot: one unit, one level below the strongest enemy on
// the grid (at least level 1), of the kind the pre-battle screen drew, for a rewarded ad. The
// unit's level is kept in IndexLevelHelp, which the reinforcement unit reads when it is made.
//
// A full grid leaves only closing. An earned ad places the unit on the first free cell, once per
// showing; with no free cell by then nothing is placed and the offer closes. A declined ad leaves
// the offer open without its display model; an answer after the offer closed places nothing.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_Reinforcements : public PopUpBase {
  public:
    static inline platform::Ref<Popup_Reinforcements> instance;

    static constexpr platform::Vec3 kModelScale{90, 70, 100};
    static constexpr float kModelY = -128;
    static constexpr float kMeleeDepth = -70;
    static constexpr float kRangeDepth = -44;

    // 1 melee, 2 (or more) ranged.
    int index_random = 1;
    int index_Level_Spawn = 1;
    platform::Ref<platform::Button> btn_Accept;
    platform::Ref<platform::Button> btn_Close;
    // Display models of the melee and ranged reinforcement; element 0 is used.
    std::vector<platform::Template> Lst_Obj_Melee;
    std::vector<platform::Template> Lst_Obj_Range;
    platform::Ref<platform::GameObject> ParentHeroPos;
    platform::Ref<platform::GameObject> Obj_Gundam;
    // A rewarded ad has been asked for and has not answered yet.
    bool isAdPending = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The reinforcement's level from the enemies Reinforcements_Ctr collected.
    void CheckMaxLevel();
    // Places the reinforcement unit when the grid has a free cell; true when one was placed.
    bool CheckSoldierSpawn();
    void _Onlick_Accept();
    void Callback(bool istrue);

  private:
    void ShowModel();
    void DestroyModel();
    void SetButtons(bool on);

    bool placed_ = false;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_Reinforcements;
