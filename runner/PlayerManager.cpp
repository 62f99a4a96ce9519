// Minimal: the owning area completes this.
#include "runner/PlayerManager.h"

#include "core/SharedInstance.h"
#include "merge/Class_Character.h"
#include "merge/GridManager.h"
#include "runner/CharacterNumberControl.h"

void PlayerManager::Awake() {
    SharedInstance::RegisterFirst(instance, this);
}

void PlayerManager::triggerFormationToGrid(std::vector<platform::Ref<GridFriendly>> emptyPos) {
    CharacterNumberControl* crowd = characterNumberControl.Get();
    if (!crowd) return;
    GridManager* grid = GridManager::instance.Get();
    platform::GameObject* pool = grid ? grid->friendPool.Get() : nullptr;
    std::vector<platform::GameObject*> soldiers;
    for (const auto& child : crowd->gameObject().children()) soldiers.push_back(child.get());
    for (size_t i = 0; i < soldiers.size(); ++i) {
        platform::GameObject* soldier = soldiers[i];
        GridFriendly* tile = i < emptyPos.size() ? emptyPos[i].Get() : nullptr;
        if (tile) {
            tile->currentCharacter = soldier;
            soldier->transform().SetPosition(tile->transform().position());
            if (pool) soldier->transform().SetParent(&pool->transform(), true);
            continue;
        }
        auto* unit = soldier->GetComponent<Class_Character>();
        if (unit && unit->myClass == MyClass::Melee)
            ++meleeCharRemain;
        else
            ++rangedCharRemain;
        platform::Destroy(soldier);
    }
}
