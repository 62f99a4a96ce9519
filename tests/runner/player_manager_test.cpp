/*
 * Checks how the running crowd is handed over to the merge grid when it reaches the grid's
 * trigger. Soldiers become grid units on the empty tiles in a fixed order, and those without a
 * tile are removed and counted by class. A tile owns its unit from the moment of arrival while the
 * unit still flies towards it, so ownership and position are tested apart. The merge phase opens
 * on its own clock, before the slower flights are over, and a unit may be dragged while it is
 * still landing. A typical test fills the crowd, calls Arrive, then steps and compares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/runner/RunnerTemplates.h"
#include "content/scenes/MainScene.h"
#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/GridManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"
#include "screens/UiManager.h"
#include "tests/merge/drag_test_support.h"
#include "tests/merge/merge_test_support.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

using Cell = std::pair<int, int>;

// Every player cell in the order the grid hands out its empty tiles.
std::vector<Cell> AllCellsInHandOutOrder() {
    // The last column goes first, and within a column the highest row: (4,3), (3,3) down to (0,3),
    // then (4,2), ending at (0,0), 20 cells in all.
    std::vector<Cell> cells;
    for (int c = 3; c >= 0; --c)
        for (int r = 4; r >= 0; --r) cells.emplace_back(r, c);
    return cells;
}

class PlayerManagerHandOff : public test_support::WorldTest {
  protected:
    void SetUp() override {
        // Prefs are closed both before and after a test, because the saved grid is kept through
        // them and must not reach the next test.
        PlayerPrefs::Close();
        GameObject::Create("LevelContainer")->AddComponent<EventManager>();
        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        grid = content::BuildMergeGrid(merge_test::Assets());
        grid->enemyData = std::make_shared<EnemyDataSO>();  // no enemy: only our side matters here
        // Far down the track, so the crowd only meets the trigger when it is sent there.
        grid->transform().SetPosition({0, 0, 200});

        rig = content::BuildPlayerRig(content::CrowdSoldierTemplates(merge_test::Assets()));
        Step(1);  // the crowd makes its first soldier
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Grows the crowd by soldiers of the given kinds ('m' melee, 'r' ranged), in that order.
    void Grow(const std::string& kinds) {
        // Soldiers are added one at a time so that the order of the letters is also the order of
        // the crowd's children, which decides who gets which tile.
        for (char k : kinds)
            rig.crowd->PlusChacracter(1, k == 'm' ? KindOfClass::Meelee : KindOfClass::Ranged);
    }
    std::vector<Ref<GameObject>> Soldiers() const {
        // The starting soldier is entry 0, ahead of those added by Grow. The entries are Refs, so
        // a soldier that is destroyed later reads as null.
        std::vector<Ref<GameObject>> out;
        for (const auto& child : rig.crowd->gameObject().children()) out.emplace_back(child.get());
        return out;
    }
    // Saves the arrangement and rebuilds the grid from it; returns its tokens.
    FriendlyTokenGrid Keep(const std::vector<std::pair<Cell, const char*>>& cells) {
        // Cells that are not listed stay "null", which stands for an empty tile. The tokens are
        // returned so that a test can write the expected landings into them and compare the result
        // with the saved string.
        FriendlyTokenGrid tokens(5, std::vector<std::string>(4, "null"));
        for (auto& [cell, id] : cells)
            tokens[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = id;
        VariableSystem::friendlyGridCharaterString(WriteFriendlyGridString(tokens));
        grid->ResetGrid();
        return tokens;
    }
    // The crowd runs into the grid's trigger.
    void Arrive() {
        // The rig is put at the trigger's centre, 1.5 lower, and one step lets the physics report
        // the contact.
        rig.rig->transform().SetPosition(grid->transform().TransformPoint(grid->boxCollider->center) -
                                         Vec3{0, 1.5f, 0});
        Step(1);
    }
    // Units handed a tile that have not reached it yet.
    int InTheAir() {
        int n = 0;
        for (Cell c : AllCellsInHandOutOrder())
            if (GameObject* unit = Tile(c).currentCharacter.Get())
                n += unit->transform().position() != Tile(c).transform().position();
        return n;
    }
    GridFriendly& Tile(Cell c) {
        return *grid->gridFriendly[static_cast<size_t>(c.first)][static_cast<size_t>(c.second)];
    }

    UiManager* ui = nullptr;
    GridManager* grid = nullptr;
    content::PlayerRig rig;
};

TEST_F(PlayerManagerHandOff, SoldiersTakeTheEmptyTilesInOrderAndTheRestAreCounted) {
    // A full grid of 20 units, from which a case cuts the gaps it needs.
    std::vector<std::pair<Cell, const char*>> full;
    for (Cell c : AllCellsInHandOutOrder()) full.emplace_back(c, "pr3");
    auto without = [&](std::initializer_list<Cell> gaps) {
        auto kept = full;
        std::erase_if(
            kept, [&](const auto& e) { return std::find(gaps.begin(), gaps.end(), e.first) != gaps.end(); });
        return kept;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<Cell, const char*>> saved;
        std::string soldiers;  // after the starting soldier
        std::vector<Cell> landing;
        int melee, ranged;
    };
    const std::vector<Cell> all = AllCellsInHandOutOrder();
    // Landing cells are matched to soldiers by index, with the starting soldier first. With 25 on
    // an empty grid, the starting soldier and 19 ranged ones land, which leaves one 'r' and then
    // "mmrr": 2 melee and 3 ranged.
    const Case cases[] = {
        {"7 onto an empty grid",
         {},
         "mmmrrr",
         {{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {4, 2}, {3, 2}},
         0,
         0},
        {"25 onto an empty grid", {}, std::string(20, 'r') + "mmrr", all, 2, 3},
        {"4 onto 18 saved units", without({{1, 2}, {3, 0}}), "mrm", {{1, 2}, {3, 0}}, 1, 1},
        // The starting soldier has no melee class, so it counts as ranged.
        {"3 onto a full grid", full, "mr", {}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FriendlyTokenGrid tokens = Keep(c.saved);
        // The cases share one rig, so the crowd and both leftover counts are reset before each of
        // them.
        rig.crowd->RestartNumberCharater();
        rig.manager->meleeCharRemain = rig.manager->rangedCharRemain = 0;
        Step(6);  // the new starting soldier
        Grow(c.soldiers);
        std::vector<Ref<GameObject>> soldiers = Soldiers();
        ASSERT_EQ(soldiers.size(), c.soldiers.size() + 1);

        Arrive();
        ASSERT_TRUE(grid->isTriggered);
        EXPECT_EQ(rig.manager->meleeCharRemain, c.melee);
        EXPECT_EQ(rig.manager->rangedCharRemain, c.ranged);
        for (size_t i = 0; i < soldiers.size(); ++i) {
            if (i < c.landing.size()) {
                // The tile already owns the soldier one step after arrival, long before it lands,
                // and the soldier now belongs to the grid's pool instead of the crowd.
                EXPECT_EQ(Tile(c.landing[i]).currentCharacter.Get(), soldiers[i].Get()) << "soldier " << i;
                EXPECT_EQ(soldiers[i]->transform().parent(), &grid->friendPool->transform());
            } else {
                EXPECT_FALSE(soldiers[i]) << "soldier " << i << " found no tile";
            }
        }
        EXPECT_EQ(rig.crowd->SoldierCount(), 0);

        // 110 frames of 0.02 s are 2.2 s, and the slowest flight takes 2 s.
        Step(110);  // every flight is over and the grid saved
        for (size_t i = 0; i < c.landing.size(); ++i) {
            EXPECT_EQ(soldiers[i]->transform().position(), Tile(c.landing[i]).transform().position());
            const std::string& id = soldiers[i]->GetComponent<Class_Character>()->ID;
            // A unit with the ID "pd0" holds its tile but is saved as an empty one, so the
            // expected token is "null".
            tokens[static_cast<size_t>(c.landing[i].first)][static_cast<size_t>(c.landing[i].second)] =
                id == "pd0" ? "null" : id;
        }
        EXPECT_EQ(VariableSystem::friendlyGridCharaterString(), WriteFriendlyGridString(tokens));
        // The rig leaves the trigger, so the next case can fill its crowd first and arrive afresh.
        rig.rig->transform().SetPosition(Vec3::Zero());
    }
}

TEST_F(PlayerManagerHandOff, TheMergePhaseOpensOneSecondAfterArrivalWhileSoldiersStillLand) {
    Random::InitState(11);
    int engaged = 0, finished = 0;
    auto a = EventManager::OnStartEngageMergeBattleZone.Subscribe([&] { ++engaged; });
    auto b = EventManager::OnFinishEngageMergeBattleZone.Subscribe([&] { ++finished; });
    Grow(std::string(6, 'm') + std::string(6, 'r'));
    Step(1);  // the new soldiers start running
    std::vector<Ref<GameObject>> soldiers = Soldiers();

    Arrive();
    EXPECT_EQ(engaged, 1);
    EXPECT_EQ(rig.forward->moveSpeed, 0);
    EXPECT_FALSE(rig.steering->availableToMove);
    EXPECT_FALSE(rig.steeringSurface->activeSelf());
    // Both lists are empty at once, because the soldiers now belong to the grid although they are
    // still in the air.
    EXPECT_TRUE(rig.crowd->meleeList().empty());
    EXPECT_TRUE(rig.crowd->rangedList().empty());

    Step(48);  // 0.98 s
    EXPECT_FALSE(ui->WasCalled("Open_HomeStartMerge"));
    EXPECT_EQ(finished, 0);
    // With the step in Arrive this makes 51 frames, or 1.02 s, just past the one-second mark.
    Step(2);
    EXPECT_TRUE(ui->WasCalled("Open_HomeStartMerge"));
    EXPECT_EQ(finished, 1);
    for (const auto& s : soldiers) {
        EXPECT_TRUE(s->CompareTag("Player"));
        EXPECT_TRUE(s->GetComponent<Drag>()->enabled()) << "the merge phase switches dragging on";
        EXPECT_TRUE(s->GetComponent<Class_Character>()->capsuleCollider->isTrigger)
            << "units pass through each other on the grid";
    }
    // Some units are still flying, so the phase did not wait for the last landing.
    EXPECT_GT(InTheAir(), 0);

    Step(55);  // the slowest flight takes 2 s
    EXPECT_EQ(InTheAir(), 0);
    // The later landings must not raise the event a second time.
    EXPECT_EQ(finished, 1);
    // The events are static and outlive this test, while the handlers hold references to its local
    // counters, so they have to be removed.
    EventManager::OnStartEngageMergeBattleZone.Unsubscribe(a);
    EventManager::OnFinishEngageMergeBattleZone.Unsubscribe(b);
}

TEST_F(PlayerManagerHandOff, ASoldierPickedUpWhileLandingIsCarriedFromItsOwnTile) {
    Random::InitState(7);
    VariableSystem::isFirstStartMerge(true);
    drag_test::Finger finger(world, *drag_test::MakeCamera());
    grid->transform().SetPosition(Vec3::Zero());
    // The grid has just been moved to the origin, so the rig backs away to keep the growing crowd
    // off the trigger.
    rig.rig->transform().SetPosition({0, 0, -60});
    Grow("mrmrmrmr");
    std::vector<Ref<GameObject>> soldiers = Soldiers();

    Arrive();
    Step(51);  // the merge phase has begun; the slower flights go on
    // The soldier farthest from its tile is over some other place of the arena.
    Ref<GameObject> soldier;
    GridFriendly* home = nullptr;
    float farthest = 0;
    // Finds the unit with the longest way still to go. Units that have landed are at distance 0
    // and are never chosen, since only a distance above the current best counts.
    for (Cell c : AllCellsInHandOutOrder()) {
        GameObject* s = Tile(c).currentCharacter.Get();
        if (!s) continue;
        float d = Distance(s->transform().position(), Tile(c).transform().position());
        if (d <= farthest) continue;
        farthest = d;
        soldier = s;
        home = &Tile(c);
    }
    ASSERT_GT(farthest, 1.0f) << "every soldier is nearly down already";
    ASSERT_TRUE(soldier->GetComponent<Drag>()->enabled());

    const Cell target{0, 0};
    // Nine soldiers fill the last column and four cells of the next, so (0,0) is still free.
    ASSERT_TRUE(Tile(target).IsEmpty());
    // The finger goes down where the soldier is now, not on the tile that owns it.
    finger.Carry(soldier->transform().position(), Tile(target).transform().position());
    finger.Frames(60);
    EXPECT_EQ(Tile(target).currentCharacter.Get(), soldier.Get());
    // Picking the soldier up frees the tile it was promised, although it never got there.
    EXPECT_TRUE(home->IsEmpty());
    // After 60 frames the soldier is still on the new tile, so the old landing flight no longer
    // pulls at it.
    EXPECT_EQ(soldier->transform().position(), Tile(target).transform().position());
}

}  // namespace
