/*
 * Chooses two grid cells for the current tutorial stage and loops a hand between them.
 * ShowGuideHandStage1 is the entry point, called directly or by the engage-finished event while
 * this component is enabled. It asks the grid for the cells, resolves them to tiles, hands them to
 * Glide and then refreshes the merge hints. When no usable pair of tiles comes back, only the
 * hints are refreshed.
 */
#include "merge/TutorialManager.h"

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "merge/GridManager.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweening.h"

namespace {

// The cell's x is the row and its y the column, so (2, 3) means gridFriendly[2][3]. Each row is
// checked against its own length, and a cell outside the grid gives nullptr.
GridFriendly* TileAt(const GridManager& grid, platform::Vec2 cell) {
    const int row = static_cast<int>(cell.x), column = static_cast<int>(cell.y);
    if (row < 0 || row >= static_cast<int>(grid.gridFriendly.size())) return nullptr;
    const auto& tiles = grid.gridFriendly[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int>(tiles.size())) return nullptr;
    return tiles[static_cast<size_t>(column)].Get();
}

}  // namespace

void TutorialManager::Awake() {
    SharedInstance::Register(instance, this);
}

void TutorialManager::OnEnable() {
    engageFinish_ = EventManager::OnFinishEngageMergeBattleZone.Subscribe([this] { ShowGuideHandStage1(); });
}

void TutorialManager::OnDisable() {
    EventManager::OnFinishEngageMergeBattleZone.Unsubscribe(engageFinish_);
}

void TutorialManager::ShowGuideHandStage1() {
    if (!VariableSystem::isFirstStartMerge()) return;
    GridManager* grid = GridManager::instance.Get();
    if (!grid) return;
    auto refreshHints = [grid] { grid->ShowEffectIfThereIsAnySameChar(); };

    const int stage = VariableSystem::currentTutorialStage();
    platform::Vec2 from{}, to{};
    if (stage <= 0) {
        grid->CheckIfThereIsAnySameCharForTutorial(isFitToShowHand1, from, to);
        if (!isFitToShowHand1) return refreshHints();
    } else if (stage == 1) {
        // The order is reversed from the merge search: the destination comes first, the unit's
        // cell second.
        grid->CheckNullAndUnnullGrid(to, from);
    } else {
        return refreshHints();
    }
    const GridFriendly* start = TileAt(*grid, from);
    const GridFriendly* end = TileAt(*grid, to);
    // A move lesson needs a unit to move: on an empty grid the hand would point at nothing.
    if (!start || !end || (stage == 1 && start->IsEmpty())) return refreshHints();
    // Stored only once both tiles are known, so a failed refresh keeps the previous cells.
    handStartCell = from;
    handEndCell = to;
    Glide(*start, *end);
    refreshHints();
}

void TutorialManager::Glide(const GridFriendly& from, const GridFriendly& to) {
    using namespace platform;
    GameObject* hand = guideHandGameObject.Get();
    if (!hand) return;
    hand->SetActive(true);
    Renderer* renderer = hand->GetComponent<Renderer>();
    // Each refresh starts new endless tweens, so the old ones must go first or they would pile up
    // and pull against each other. The fade belongs to the renderer, not the hand, and needs its
    // own Kill.
    tween::Kill(hand);
    if (renderer) tween::Kill(renderer);
    hand->transform().SetPosition(from.transform().position() + handOffset);
    tween::DOMove(hand->transform(), to.transform().position() + handOffset, kGlideSeconds)->SetLoops(-1);
    if (!renderer) return;
    MaterialPtr m = renderer->material();
    if (!m) return;
    m->SetColor(Color{1, 1, 1, 0});
    // Runs from alpha 0 to 1 over the same 2 s as the move, so both loops restart together.
    // SetTarget ties it to the renderer, which is how the next Glide finds it.
    tween::ToAlpha([m] { return m->color(); }, [m](Color c) { m->SetColor(c); }, 1.f, kGlideSeconds)
        ->SetEase(Ease::OutCubic)
        ->SetLoops(-1)
        ->SetTarget(renderer);
}

// Leaves the looping tweens in place; the next Glide kills them.
void TutorialManager::HideGuideHand() {
    if (auto* hand = guideHandGameObject.Get()) hand->SetActive(false);
}

bool TutorialManager::HandShown() const {
    const platform::GameObject* hand = guideHandGameObject.Get();
    return hand && hand->activeInHierarchy();
}
