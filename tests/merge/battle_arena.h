#pragma once
// A battle scene for the fighter tests and the battle benchmarks: the merge grid with its pools,
// the referee, the screen manager, the pre-battle screen (pools, speed toggle, side bars) and
// units of the shipped templates placed anywhere. StartFight does what the start button does for
// the fight itself.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/merge/MergeContent.h"
#include "merge/Class_Character.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/UiManager.h"
#include "tests/support/stepper.h"

namespace battle_test {

// The component a test relies on; a missing one fails the test instead of crashing it.
template <class T>
T& Must(const platform::GameObject* go) {
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (!c) throw std::logic_error("missing component on " + (go ? go->name() : std::string("nothing")));
    return *c;
}
template <class T>
T& MustInChildren(const platform::GameObject* go) {
    T* c = go ? go->GetComponentInChildren<T>() : nullptr;
    if (!c)
        throw std::logic_error("missing child component on " + (go ? go->name() : std::string("nothing")));
    return *c;
}

class BattleArena {
  public:
    static constexpr double kFrame = test_support::kDisplayFrame;

    explicit BattleArena(const content::MergeAssets& assets) : assets_(assets) {
        grid = content::BuildMergeGrid(assets_);
        referee = platform::GameObject::Create("MoveMerge")->AddComponent<MoveMerge>();
        ui = platform::GameObject::Create("UiManager")->AddComponent<UiManager>();
        platform::GameObject* screenObject = platform::GameObject::Create("Popup_HomeStartMerge");
        screen = screenObject->AddComponent<Popup_HomeStartMerge>();
        screen->FriendlyPool = grid->friendPool;
        screen->EnemyPool = grid->enemyPool;
        screen->SpeedUp = platform::GameObject::Create("SpeedUp", screenObject);
        screen->slide_player =
            platform::GameObject::Create("slide_player", screenObject)->AddComponent<platform::Slider>();
        screen->slider_enemy =
            platform::GameObject::Create("slider_enemy", screenObject)->AddComponent<platform::Slider>();
    }

    // A unit of roster id `id` in its side's pool at `position`.
    platform::GameObject* Place(std::string_view id, platform::Vec3 position) {
        bool player = !id.empty() && id.front() == 'p';
        platform::GameObject* pool = player ? grid->friendPool.Get() : grid->enemyPool.Get();
        platform::GameObject* unit = platform::Instantiate(assets_.Unit(id), pool);
        unit->transform().SetPosition(position);
        return unit;
    }

    // Player units on the grid's tiles in row-major order, enemies likewise on theirs.
    void PlaceOnTiles(const std::vector<std::string>& players, const std::vector<std::string>& enemies) {
        for (size_t i = 0; i < players.size(); ++i) Place(players[i], TilePosition(grid->gridFriendly, i));
        for (size_t i = 0; i < enemies.size(); ++i) Place(enemies[i], TilePosition(grid->gridEnemy, i));
    }

    // Blocks of `perRow` units, the player's facing the enemy's across a gap of `gap`.
    void PlaceBlocks(const std::vector<std::string>& players, const std::vector<std::string>& enemies,
                     int perRow, float spacing, float gap) {
        auto at = [&](size_t i, bool player) {
            float x = (static_cast<float>(i % static_cast<size_t>(perRow)) - (perRow - 1) * 0.5f) * spacing;
            float row = static_cast<float>(i / static_cast<size_t>(perRow)) * spacing;
            return platform::Vec3{x, 0, player ? -row : gap + row};
        };
        for (size_t i = 0; i < players.size(); ++i) Place(players[i], at(i, true));
        for (size_t i = 0; i < enemies.size(); ++i) Place(enemies[i], at(i, false));
    }

    // The fight as the start button begins it, one frame after the units were made.
    void StartFight() {
        Step();
        for (const auto& child : grid->friendPool->children())
            if (auto* unit = child->GetComponent<Class_Character>()) unit->ChangeColliderToTrigger();
        ui->isAutoBattle = true;
        referee->SetListCharacter();
        referee->SetListEnemy();
        referee->Enable_Script();
        referee->isCheckStartFight = true;
        referee->isAttack = true;
        referee->SumMaxHealthEnemy();
        referee->SumMaxHealthPlayer();
    }

    void Step(int frames = 1) { stepper.Step(frames); }

    bool Won() const { return ui->WasCalled("Open_Victory"); }
    bool Lost() const { return ui->WasCalled("Open_LoseMerge"); }
    bool Decided() const { return Won() || Lost(); }

    // Steps until a result screen opens or `maxSeconds` of game time pass; true when one opened.
    bool RunToDecision(double maxSeconds) {
        double end = world.time() + maxSeconds;
        while (!Decided() && world.time() < end) Step();
        return Decided();
    }

    platform::World world;  // first, so everything below lives in it
    const test_support::Stepper stepper{world, kFrame};
    GridManager* grid = nullptr;
    MoveMerge* referee = nullptr;
    UiManager* ui = nullptr;
    Popup_HomeStartMerge* screen = nullptr;

  private:
    template <class Tiles>
    static platform::Vec3 TilePosition(const Tiles& tiles, size_t index) {
        size_t columns = tiles.front().size();
        return tiles[index / columns][index % columns]->transform().position();
    }

    const content::MergeAssets& assets_;
};

}  // namespace battle_test
