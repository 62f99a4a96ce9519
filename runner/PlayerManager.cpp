/*
 * Hands the running crowd over to the merge grid. The hand-off announces its start, halts the rig,
 * sends soldiers flying to the listed tiles, counts and destroys those left without one, and moves
 * the flyers under the grid's pool. It then starts a short wait that announces the end, and does
 * so even when there is no crowd or grid.
 */
#include "runner/PlayerManager.h"

#include "core/EventManager.h"
#include "core/SharedInstance.h"
#include "merge/Class_Character.h"
#include "merge/GridManager.h"
#include "platform/tween/TransformTweens.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"

using platform::GameObject;
using platform::Ref;

void PlayerManager::Awake() {
    SharedInstance::RegisterFirst(instance, this);
}

void PlayerManager::StopRig() {
    if (PlayerMoveForward* forward = playerMoveForward.Get()) forward->moveSpeed = 0;
    if (PlayerMoveController* steering = playerMoveController.Get()) {
        steering->availableToMove = false;
        if (GameObject* panel = steering->controlPanel.Get()) panel->SetActive(false);
    }
}

void PlayerManager::triggerFormationToGrid(std::vector<Ref<GridFriendly>> emptyPos) {
    if (EventManager* events = EventManager::instance.Get()) events->StartEngageMergeBattleZone();
    StopRig();

    // A tile gone since the grid listed it takes no soldier; the next soldier gets the next tile.
    std::erase_if(emptyPos, [](const Ref<GridFriendly>& tile) { return !tile; });

    std::vector<Ref<GameObject>> landed;
    if (CharacterNumberControl* crowd = characterNumberControl.Get()) {
        // Re-parenting and destroying below must not disturb the walk over the formation.
        std::vector<Ref<GameObject>> soldiers;
        for (const auto& child : crowd->gameObject().children()) soldiers.emplace_back(child.get());
        for (size_t i = 0; i < soldiers.size(); ++i) {
            GameObject* soldier = soldiers[i].Get();
            if (!soldier) continue;
            // With twelve soldiers and ten tiles, indexes 0 to 9 fly while 10 and 11 go on to the
            // count below. A soldier that is already gone is skipped and its tile stays unused.
            if (i < emptyPos.size()) {
                GridFriendly& tile = *emptyPos[i];
                float flight = platform::Random::Range(kMinFlightSeconds, kMaxFlightSeconds);
                platform::tween::DOMove(soldier->transform(), tile.transform().position(), flight);
                // Linked at take-off rather than on landing, so the tile already knows its soldier
                // while the flight is running.
                tile.currentCharacter = soldier;
                landed.emplace_back(soldier);
                continue;
            }
            auto* unit = soldier->GetComponent<Class_Character>();
            // A soldier without a Class_Character counts as ranged.
            if (unit && unit->myClass == MyClass::Melee)
                ++meleeCharRemain;
            else
                ++rangedCharRemain;
            platform::Destroy(soldier);
        }
    }

    GridManager* grid = GridManager::instance.Get();
    // Re-parenting keeps world positions, so the soldiers do not jump and their flights, which aim
    // at world points, still end on the tiles. Without a pool they stay children of the crowd.
    if (GameObject* pool = grid ? grid->friendPool.Get() : nullptr)
        for (const auto& soldier : landed)
            if (soldier) soldier->transform().SetParent(&pool->transform(), true);

    StartCoroutine(FinishEngageAfterSettling());
}

platform::Coroutine PlayerManager::FinishEngageAfterSettling() {
    // The flights take up to 2 s; the merge phase opens while the last soldiers are landing.
    co_await platform::WaitForSeconds{kSettleSeconds};
    if (EventManager* events = EventManager::instance.Get()) events->FinishEngageMergeBattleZone();
}
