/*
 * Offers one extra unit for a rewarded ad before the fight. OnEnable derives the unit's level from
 * the enemies, takes its kind from the pre-battle screen and shows a model of it. Accepting
 * requests the ad, and Callback places the unit through CheckSoldierSpawn and closes the offer.
 * placed_ keeps one showing from placing twice, and Obj_Gundam tracks the model so that it can be
 * removed on an answer or on hiding.
 */
#include "screens/Popup_Reinforcements.h"

#include <algorithm>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/GridManager.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Reinforcements_Ctr.h"
#include "screens/ResultScreenFlow.h"
#include "screens/RewardedOffer.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

namespace {

// A missing grid has no room either.
bool GridHasRoom() {
    const GridManager* grid = GridManager::instance.Get();
    return grid && !grid->IsFullPos();
}

}  // namespace

void Popup_Reinforcements::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_Reinforcements::OnEnable() {
    placed_ = false;
    isAdPending = false;
    CheckMaxLevel();
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_Mrec();
    // Without a pre-battle screen the kind keeps its previous value.
    if (const Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get())
        index_random = screen->index_random_help;
    UiManager::SetIsUI(true);
    if (platform::Button* close = btn_Close.Get()) close->interactable = true;
    // With a full grid the offer can still be read and closed, but not accepted.
    if (platform::Button* accept = btn_Accept.Get()) accept->interactable = GridHasRoom();
    ShowModel();
}

void Popup_Reinforcements::OnDisable() {
    // The model belongs to this showing: the next one makes its own.
    DestroyModel();
    if (UiManager* ui = UiManager::instance.Get()) ui->Close_Mrec();
    UiManager::SetIsUI(false);
}

void Popup_Reinforcements::CheckMaxLevel() {
    int highest = 0;
    if (const Reinforcements_Ctr* enemies = Reinforcements_Ctr::instance.Get())
        for (const auto& ref : enemies->lst_Enemy)
            if (const platform::GameObject* unit = ref.Get())
                if (const auto* character = unit->GetComponent<Class_Character>())
                    highest = std::max(highest, character->Level);
    // The offer is one level below the strongest enemy, and at least 1: a highest level of 7 gives
    // 6, while 1 or an empty list gives 1. The level is shared through IndexLevelHelp, since the
    // spawn calls receive only kReinforcementIndex.
    index_Level_Spawn = std::max(highest - 1, 1);
    VariableSystem::IndexLevelHelp(index_Level_Spawn);
}

void Popup_Reinforcements::ShowModel() {
    // The old model goes first, so the early returns below leave no model rather than one of the
    // wrong kind.
    DestroyModel();
    const bool melee = index_random == 1;
    if (index_random < 1) return;
    const auto& models = melee ? Lst_Obj_Melee : Lst_Obj_Range;
    platform::GameObject* parent = ParentHeroPos.Get();
    if (models.empty() || !models.front().Valid() || !parent) return;
    platform::GameObject* model = platform::Instantiate(models.front(), parent);
    model->transform().SetLocalScale(kModelScale);
    model->transform().SetLocalRotation(platform::Quat::Euler(0, 180, 0));
    model->transform().SetLocalPosition({0, kModelY, melee ? kMeleeDepth : kRangeDepth});
    Obj_Gundam = model;
}

void Popup_Reinforcements::DestroyModel() {
    if (platform::GameObject* model = Obj_Gundam.Get()) platform::Destroy(model);
    // Clearing the reference makes repeated calls harmless; ShowModel, Callback and OnDisable each
    // call this without checking for a model.
    Obj_Gundam.Reset();
}

void Popup_Reinforcements::SetButtons(bool on) {
    for (platform::Button* b : {btn_Accept.Get(), btn_Close.Get()})
        if (b) b->interactable = on;
}

bool Popup_Reinforcements::CheckSoldierSpawn() {
    GridManager* grid = GridManager::instance.Get();
    // The room is checked again here because OnEnable looked at the grid only once, before the ad
    // ran.
    if (!grid || grid->IsFullPos()) {
        platform::Debug::Log("reinforcement: no free cell on the grid; nothing placed");
        return false;
    }
    // Kind 1 is melee and every other value places a ranged unit.
    if (index_random == 1)
        grid->SpawmMeleeSodier(GridManager::kReinforcementIndex);
    else
        grid->SpawmRangeSodier(GridManager::kReinforcementIndex);
    return true;
}

void Popup_Reinforcements::_Onlick_Accept() {
    if (placed_) return;
    // The request is given this screen's pending flag and its answer method, so the result comes
    // back through Callback.
    RewardedOffer::Request(*this, &Popup_Reinforcements::isAdPending, &Popup_Reinforcements::Callback,
                           "getHeroSupport");
}

void Popup_Reinforcements::Callback(bool istrue) {
    DestroyModel();
    // A refusal leaves placed_ false, so the player can accept again in the same showing.
    if (!istrue || placed_) return;
    if (!isActiveAndEnabled()) {
        platform::Debug::Log("reinforcement: the ad answered after the offer closed; nothing placed");
        return;
    }
    // Set before the unit is placed, so a second answer ends at the check above.
    placed_ = true;
    CheckSoldierSpawn();
    SetButtons(false);
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_Reinforcements();
    else
        Close();
    flow::PlaySound("bonus_soldier_Merge");
}

}  // namespace Quarrytide::Ui_Manager
