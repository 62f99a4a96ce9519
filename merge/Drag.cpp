/*
 * Lets the pointer carry a unit over the merge grid and decides what its release does. A press
 * notes where the unit and the finger start, each drag shifts the unit by the finger's travel and
 * highlights the tile below, and the release settles, merges or returns the unit before the grid
 * is saved and the screens refreshed. startGrid is the tile the unit belongs to and currentGrid
 * the one it would drop on; settling or returning makes them equal again. The held flag on
 * MoveMerge is shared by all units, so each unit tracks in holding_ whether it set it.
 */
#include "merge/Drag.h"

#include "core/VariableSystem.h"
#include "merge/Buble.h"
#include "merge/Class_Character.h"
#include "merge/FlyGunDam.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "merge/TutorialManager.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweening.h"
#include "runner/MotionController.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/UiManager.h"
#include "screens/Vibrationsoft.h"

using platform::GameObject;
using platform::Vec3;

namespace {

// With no UiManager alive this counts as no screen, so units can still be carried.
bool ScreenIsUp() {
    UiManager* ui = UiManager::instance.Get();
    return ui && ui->isUI;
}

void SetClickHelp(bool held) {
    if (MoveMerge* referee = MoveMerge::instance.Get()) referee->isClickHelp = held;
}

void Vibrate() {
    if (Vibrationsoft* haptics = Vibrationsoft::instance.Get()) haptics->CallbackVibration();
}

void PickedUp(GameObject& unit, bool held) {
    if (auto* motion = unit.GetComponent<MotionController>()) motion->SetBoolPickedUp(held);
}

// The first player tile met going straight down from `from`.
GridFriendly* TileBelow(Vec3 from) {
    // Colliders without the Grid tag, such as a unit in the way, are passed over instead of ending
    // the search.
    for (const auto& hit : platform::Physics::RaycastAll(from, -Vec3::Up())) {
        GameObject* go = hit.gameObject();
        if (!go || !go->CompareTag("Grid")) continue;
        if (auto* tile = go->GetComponent<GridFriendly>()) return tile;
    }
    return nullptr;
}

// The grid's tile that has `unit` standing on it.
GridFriendly* TileHolding(const GameObject& unit) {
    GridManager* grid = GridManager::instance.Get();
    if (!grid) return nullptr;
    for (const auto& row : grid->gridFriendly)
        for (const auto& tile : row)
            if (tile && tile->currentCharacter.Get() == &unit) return tile.Get();
    return nullptr;
}

}  // namespace

// Accepts null, so callers can pass a Ref's Get() without checking that the tile still exists.
void Drag::Paint(GridFriendly* tile, platform::Color color) {
    if (!tile) return;
    if (auto* renderer = tile->GetComponent<platform::Renderer>())
        if (platform::MaterialPtr m = renderer->material()) m->SetColor(color);
}

void Drag::Start() {
    cam = platform::Camera::main();
}

std::optional<Vec3> Drag::DragPlanePoint(platform::Vec2 screen) {
    // Looks the camera up again when Start found none or the one it found is gone.
    if (!cam) cam = platform::Camera::main();
    platform::Camera* camera = cam.Get();
    if (!camera) return std::nullopt;
    std::optional<Vec3> point;
    // With several drag planes under the finger the farthest one counts.
    for (const auto& hit : platform::Physics::RaycastAll(camera->ScreenPointToRay(screen))) {
        GameObject* go = hit.gameObject();
        if (go && go->CompareTag("HitPlane")) point = hit.point;
    }
    return point;
}

// The search runs only while currentGrid is unset. Settle and ReturnToStart leave it on the unit's
// tile, so later presses reuse it.
void Drag::TakeStartTile() {
    if (!currentGrid) {
        // A soldier still flying in from the crowd is over some other tile: its own tile is the
        // one that holds it.
        GridFriendly* tile = TileHolding(gameObject());
        // Starting one unit higher lets the downward ray meet a tile that lies level with the
        // unit's origin.
        if (!tile) tile = TileBelow(transform().position() + Vec3::Up());
        if (tile) startGrid = currentGrid = tile;
    }
    Paint(currentGrid.Get(), kHighlight);
}

void Drag::OnPointerDown(const platform::PointerEventData& e) {
    if (ScreenIsUp() || !VariableSystem::isFirstStartMerge()) return;
    SetClickHelp(true);
    // Set before the enabled check, so even a press on a disabled unit is cleared by its release
    // or by LetGo. carrying_ stays false in that case and the drags that follow move nothing.
    holding_ = true;
    startPos = transform().position();
    if (!enabled()) return;
    carrying_ = true;

    PickedUp(gameObject(), true);
    // The finger takes over from any motion still running (a landing flight, the last drop).
    platform::tween::Kill(&gameObject());
    // Must come after the Kill, which would otherwise stop the lift as well.
    platform::tween::DOLocalMoveY(transform(), transform().localPosition().y + kLift, kLiftSeconds);
    if (auto point = DragPlanePoint(e.position)) firstImpactPoint = *point;
    TakeStartTile();
}

void Drag::OnDrag(const platform::PointerEventData& e) {
    if (!VariableSystem::isFirstStartMerge() || ScreenIsUp()) return;
    SetClickHelp(true);
    holding_ = true;
    if (!enabled() || !carrying_) return;

    if (auto point = DragPlanePoint(e.position)) currentImpactPoint = *point;
    // Worked from the press position, not the last frame, so errors don't add up. With startPos
    // (2,0,1), a first point (1,0,1) and a current point (3,0,4), the unit goes to (4,0.5,4).
    transform().SetPosition(startPos + (currentImpactPoint - firstImpactPoint) + Vec3{0, kLift, 0});

    GridFriendly* below = TileBelow(transform().position());
    // Off the grid the last highlighted tile stays the target, so a release there still drops onto
    // it. Staying over the same tile returns too, which keeps the vibration to one per change of
    // tile.
    if (!below || below == currentGrid.Get()) return;
    Paint(currentGrid.Get(), kPlain);
    currentGrid = below;
    Paint(below, kHighlight);
    Vibrate();
}

void Drag::LetGo() {
    // A unit that isn't being held must not clear the flag, since another unit may have set it.
    if (!holding_) return;
    holding_ = false;
    SetClickHelp(false);
}

void Drag::OnPointerUp(const platform::PointerEventData&) {
    // The hold ends before any early return, so a disabled unit or a missing tile can't leave the
    // flag set.
    SetClickHelp(false);
    holding_ = false;
    carrying_ = false;
    GridFriendly* target = currentGrid.Get();
    if (!enabled() || !target) return;
    PickedUp(gameObject(), false);
    // The drop's own motion replaces the lift.
    platform::tween::Kill(&gameObject());

    GameObject* other = target->currentCharacter.Get();
    if (target->IsEmpty() || target == startGrid.Get() || other == &gameObject()) {
        Settle(*target);
    } else {
        auto* mine = GetComponent<Class_Character>();
        auto* theirs = other->GetComponent<Class_Character>();
        GridManager* grid = GridManager::instance.Get();
        // Only two equal units below the top level merge; anything else goes back, never swaps.
        if (!mine || !theirs || !grid || mine->ID != theirs->ID || mine->Level >= kMaxLevel)
            ReturnToStart();
        else
            FusionCharacter(mine->myClass == MyClass::Melee ? grid->listMeleeChar : grid->listRangeChar,
                            gameObject(), *other);
    }
    // Runs after all three outcomes, once the tiles have their new occupants, because it saves the
    // grid.
    AfterDrop();
}

void Drag::Settle(GridFriendly& tile) {
    Vec3 at = tile.transform().position();
    platform::tween::DOMove(transform(), at, kDropSeconds);
    Paint(&tile, kPlain);
    startPos = at;
    tile.currentCharacter = &gameObject();
    // Compared before startGrid is overwritten. Moving from tile A to B puts the unit on B, clears
    // A and makes B the start tile; dropping back on A changes no occupancy and doesn't count for
    // the tutorial. A is cleared only if it still names this unit, so another occupant isn't
    // wiped.
    if (&tile != startGrid.Get()) {
        if (GridFriendly* old = startGrid.Get(); old && old->currentCharacter.Get() == &gameObject())
            old->currentCharacter.Reset();
        startGrid = &tile;
        if (VariableSystem::currentTutorialStage() == 1) {
            VariableSystem::currentTutorialStage(2);
            if (TutorialManager* tutorial = TutorialManager::instance.Get()) tutorial->HideGuideHand();
        }
    }
    currentGrid = startGrid;
}

// The carry left the tiles' occupants alone, so only the position and the highlight need undoing.
void Drag::ReturnToStart() {
    if (GridFriendly* home = startGrid.Get())
        platform::tween::DOMove(transform(), home->transform().position(), kDropSeconds);
    Paint(currentGrid.Get(), kPlain);
    currentGrid = startGrid;
}

void Drag::AfterDrop() {
    GridManager* grid = GridManager::instance.Get();
    if (grid) {
        // Saved first, so that the load works from the layout this drop has just made.
        grid->SaveFriendlyGridData();
        grid->LoadFriendlyGridData();
    }
    if (Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get()) {
        screen->CheckActiveBtnCoinBuyMelee();
        screen->CheckActiveBtnCoinBuyRange();
    }
    Vibrate();
    if (TutorialManager* tutorial = TutorialManager::instance.Get()) {
        tutorial->HideGuideHand();
        tutorial->ShowGuideHandStage1();
    }

    // A drop that frees a tile takes the robot's full-grid bubble away.
    FlyGunDam* robot = FlyGunDam::instance.Get();
    Buble* bubble = Buble::instance.Get();
    if (!grid || grid->IsFullPos() || !robot || !bubble) return;
    // The shrink ends a second later, when the robot may be gone, so the callback keeps a Ref and
    // resolves it then.
    platform::Ref<FlyGunDam> owner(robot);
    platform::tween::DOScale(bubble->transform(), 0.0f, kBubbleShrinkSeconds)
        ->SetEase(platform::Ease::Linear)
        ->OnComplete([owner] {
            if (FlyGunDam* r = owner.Get())
                if (GameObject* popup = r->Popup_Buble.Get()) popup->SetActive(false);
        });
}
