// Drag's merge step: two equal units become one of the next level on the target tile.
#include <string>

#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/GridManager.h"
#include "merge/NewHeroReveal.h"
#include "screens/Music.h"

using platform::GameObject;
using platform::Vec3;

namespace {

// The pool sits under the grid, whose own scale would otherwise apply twice.
void UndoGridScale(GameObject& unit, const GridManager* grid) {
    if (!grid) return;
    Vec3 own = grid->transform().localScale();
    Vec3 s = unit.transform().localScale();
    auto divide = [](float v, float by) { return by != 0 ? v / by : v; };
    unit.transform().SetLocalScale({divide(s.x, own.x), divide(s.y, own.y), divide(s.z, own.z)});
}

}  // namespace

void Drag::FusionCharacter(const std::vector<platform::Template>& list, GameObject& carried,
                           GameObject& target) {
    auto* unit = carried.GetComponent<Class_Character>();
    GridFriendly* tile = currentGrid.Get();
    // Entry n of the list holds level n + 1: the carried unit's level is the next level's index.
    const int index = unit ? unit->Level : -1;
    const bool known =
        index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)].Valid();
    if (!tile || !known) {
        platform::Debug::LogError("FusionCharacter: no unit template for level " + std::to_string(index + 1) +
                                  "; the units stay as they were");
        ReturnToStart();
        return;
    }

    GridManager* grid = GridManager::instance.Get();
    GameObject* pool = grid ? grid->friendPool.Get() : nullptr;
    GameObject* merged = platform::Instantiate(list[static_cast<size_t>(index)], tile->transform().position(),
                                               platform::Quat::Identity(), pool);
    if (!merged) {
        ReturnToStart();
        return;
    }
    UndoGridScale(*merged, grid);
    merged->SetTag("Player");
    Paint(tile, kPlain);
    if (auto* drag = merged->GetComponent<Drag>()) drag->SetEnabled(true);
    auto* made = merged->GetComponent<Class_Character>();
    if (made) made->ChangeColliderToTrigger();

    tile->currentCharacter = merged;
    if (GridFriendly* home = startGrid.Get(); home && home->currentCharacter.Get() == &carried)
        home->currentCharacter.Reset();
    platform::Destroy(&carried);
    platform::Destroy(&target);

    if (made) NewHeroReveal::RevealIfNew(*made);
    if (Music* music = Music::instance.Get()) music->CallbackMusic("bonus_soldier_Merge");
}
