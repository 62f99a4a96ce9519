#pragma once
// Keeps the enemy units on the merge grid; the reinforcement unit's level is read from them.
#include <vector>

#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "screens/Popup_HomeStartMerge.h"

namespace Quarrytide::Ui_Manager {

class Reinforcements_Ctr : public platform::Component {
  public:
    static inline platform::Ref<Reinforcements_Ctr> instance;

    std::vector<platform::Ref<platform::GameObject>> lst_Enemy;

    void Awake() override { SharedInstance::Register(instance, this); }

    // Every child of the pre-battle screen's enemy pool, in child order.
    void SetList_Enemy() {
        lst_Enemy.clear();
        Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get();
        platform::GameObject* pool = screen ? screen->EnemyPool.Get() : nullptr;
        if (!pool) return;
        for (const auto& child : pool->children()) lst_Enemy.emplace_back(child.get());
    }
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Reinforcements_Ctr;
