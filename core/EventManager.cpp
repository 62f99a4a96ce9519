/*
 * Moves the game from one phase of a round to the next by raising the round events and resetting
 * what the next phase needs. The rig's parts are reached through PlayerManager, and an object that
 * is not there is skipped while the other steps still run. The place of the raise differs:
 * RestartRound raises before rig, grid and level are reset, FinishEngageMergeBattleZone only after
 * the grid is stored.
 */
#include "core/EventManager.h"

#include "core/CustomPlayerPrefs.h"
#include "core/GameManager.h"
#include "core/VariableSystem.h"
#include "merge/GridManager.h"
#include "runner/CameraFollow.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"
#include "screens/UiManager.h"
#include "track/EnviromentManager.h"

using platform::GameObject;
using platform::Vec3;

namespace {

PlayerManager* Rig() {
    return PlayerManager::instance.Get();
}
// Looked up afresh at each call; null when the rig or the part is missing, so callers must check.
PlayerMoveForward* Forward() {
    return Rig() ? Rig()->playerMoveForward.Get() : nullptr;
}
PlayerMoveController* Steering() {
    return Rig() ? Rig()->playerMoveController.Get() : nullptr;
}
CharacterNumberControl* Crowd() {
    return Rig() ? Rig()->characterNumberControl.Get() : nullptr;
}

}  // namespace

void EventManager::StarRound() {
    OnStartRound.Raise();
    if (PlayerMoveForward* forward = Forward()) forward->ResetSpeed();
}

void EventManager::StartEngageMergeBattleZone() {
    // Raised before the crowd is looked up, so the event goes out even when there is no crowd.
    OnStartEngageMergeBattleZone.Raise();
    CharacterNumberControl* crowd = Crowd();
    if (!crowd) return;
    crowd->ClearLists();
    // The track-end sprint doubled the soldiers' animation speed.
    for (auto& soldier : crowd->gameObject().children())
        if (auto* motion = soldier->GetComponent<MotionController>())
            if (motion->animator) motion->animator->speed = 1;
}

void EventManager::FinishEngageMergeBattleZone() {
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_HomeStartMerge();
    GridManager* grid = GridManager::instance.Get();
    GameObject* pool = grid ? grid->friendPool.Get() : nullptr;
    // A pool can only come from a grid, so grid is not null in this block.
    if (pool) {
        for (auto& unit : pool->children()) {
            unit->SetTag("Player");
            if (auto* motion = unit->GetComponent<MotionController>()) motion->SetBoolRun(false);
        }
        // An empty pool is not saved, so this step leaves earlier saved data alone. Saving comes
        // before loading so that what is read back is the formation just placed.
        if (!pool->children().empty()) {
            grid->SaveFriendlyGridData();
            grid->LoadFriendlyGridData();
        }
    }
    OnFinishEngageMergeBattleZone.Raise();
}

void EventManager::StartAutoBattle() {
    OnStartAutoBattle.Raise();
}

void EventManager::RestartRound() {
    // A level ended: its result is durable before the next one starts, whatever the auto-flush's
    // clock says.
    CustomPlayerPrefs::Save();
    if (EnviromentManager* environment = EnviromentManager::instance.Get())
        environment->SpawnRandomBackGround();
    OnRestartRound.Raise();

    PlayerMoveController* steering = Steering();
    CharacterNumberControl* crowd = Crowd();
    if (steering) steering->transform().SetLocalPosition(Vec3::Zero());
    if (crowd) {
        crowd->transform().SetLocalPosition(Vec3::Zero());
        crowd->RestartNumberCharater();
    }
    // LoadLevel resets the grid again once it has set the formation; this reset still counts when
    // the load stops before that point.
    if (GridManager* grid = GridManager::instance.Get()) grid->ResetGrid();
    // On the controller, so the wait ends with it if it goes.
    if (steering) steering->StartCoroutine(steering->CalculateBound(0.2f));
    if (CameraFollow* camera = CameraFollow::instance.Get()) camera->ResetCamera();

    // The level number is only read here, so it must already have been moved on if the next level
    // is wanted.
    if (GameManager* game = GameManager::instance.Get()) game->LoadLevel(VariableSystem::currentLevel());
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_HomeStartLevel();

    if (PlayerMoveForward* forward = Forward()) forward->ResetSpeed();
    if (steering) {
        // Steering comes back last, after the level load and the home screen.
        steering->availableToMove = true;
        if (steering->controlPanel) steering->controlPanel->SetActive(true);
    }
}
