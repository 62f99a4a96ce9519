#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/GridManager.h"
#include "merge/MergeFriendlyEffect.h"
#include "merge_test_support.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

const std::string kEmptyRows =
    "null null null null \n"
    "null null null null \n"
    "null null null null \n"
    "null null null null \n"
    "null null null null \n";

class GridManagerTest : public test_support::WorldTest {
  protected:
    void SetUp() override {
        PlayerPrefs::Close();
        grid = content::BuildMergeGrid(merge_test::Assets());
        grid->enemyData = Formation(R"([null, "em1", null, null], [null, null, null, null],
            [null, null, null, "er2"], [null, null, null, null], [null, null, null, null])");
    }
    void TearDown() override { PlayerPrefs::Close(); }

    static std::shared_ptr<const EnemyDataSO> Formation(const std::string& rows) {
        std::string error;
        auto formations =
            EnemyDataSO::Parse(R"({"formations": [{"enemyPos": [)" + rows + "]}]}", "test.json",
                               [](std::string_view id) { return merge_test::Assets().Unit(id); }, error);
        EXPECT_TRUE(formations) << error;
        return formations ? formations->front() : nullptr;
    }
    static std::string Stored() { return VariableSystem::friendlyGridCharaterString(); }
    static void Store(const std::string& text) { VariableSystem::friendlyGridCharaterString(text); }

    GridFriendly& Tile(int r, int c) {
        return *grid->gridFriendly[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }
    Class_Character* UnitAt(int r, int c) {
        GridFriendly& tile = Tile(r, c);
        return tile.IsEmpty() ? nullptr : tile.currentCharacter->GetComponent<Class_Character>();
    }
    std::string IdAt(int r, int c) {
        Class_Character* unit = UnitAt(r, c);
        return unit ? unit->ID : "";
    }
    int UnitCount() {
        int n = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) n += UnitAt(r, c) != nullptr;
        return n;
    }
    // A grid string with `id` at each given cell and nothing else.
    static std::string Layout(std::initializer_list<std::pair<std::pair<int, int>, const char*>> cells) {
        FriendlyTokenGrid tokens(5, std::vector<std::string>(4, "null"));
        for (auto& [cell, id] : cells)
            tokens[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = id;
        return WriteFriendlyGridString(tokens);
    }

    GridManager* grid = nullptr;
};

TEST_F(GridManagerTest, FreshInstallRebuildsAnEmptyGrid) {
    grid->ResetGrid();
    EXPECT_EQ(UnitCount(), 0);
    EXPECT_FALSE(grid->IsFullPos());
    for (const auto& row : grid->stringRawFriendlyData)
        for (const auto& token : row) EXPECT_EQ(token, "null");
    grid->SaveFriendlyGridData();
    EXPECT_EQ(Stored(), kEmptyRows);
}

TEST_F(GridManagerTest, SavesOneLinePerRowWithEveryTokenFollowedByABlank) {
    Store(
        "null pm3 null null null null null null null null null null null null null null null null null pr1");
    grid->ResetGrid();
    EXPECT_EQ(IdAt(0, 1), "pm3");
    EXPECT_EQ(IdAt(4, 3), "pr1");
    EXPECT_EQ(UnitCount(), 2);

    grid->SaveFriendlyGridData();
    const std::string expected =
        "null pm3 null null \n"
        "null null null null \n"
        "null null null null \n"
        "null null null null \n"
        "null null null pr1 \n";
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Stored().size(), 103u);
    EXPECT_EQ(grid->stringRawFriendlyData[0][1], "pm3 ") << "save leaves the blank, load takes it off";
    grid->LoadFriendlyGridData();
    EXPECT_EQ(grid->stringRawFriendlyData[0][1], "pm3");
}

TEST_F(GridManagerTest, ResetReplacesTheUnitsWithTheSavedArrangement) {
    Store(Layout({{{2, 2}, "pm10"}, {{3, 0}, "pr7"}}));
    grid->ResetGrid();
    Ref<GameObject> first = Tile(2, 2).currentCharacter;
    Store(Layout({{{1, 1}, "pr2"}}));
    grid->ResetGrid();
    Step();
    EXPECT_FALSE(first) << "old units are destroyed";
    EXPECT_EQ(grid->friendPool->children().size(), 1u);
    EXPECT_EQ(IdAt(1, 1), "pr2");
    EXPECT_EQ(Tile(1, 1).currentCharacter->transform().position(), Tile(1, 1).transform().position());
    EXPECT_TRUE(Tile(2, 2).IsEmpty());
}

TEST_F(GridManagerTest, DefaultAndReinforcementUnitsAreSavedAsEmptyCells) {
    grid->ResetGrid();
    VariableSystem::IndexLevelHelp(4);
    grid->SpawmMeleeSodier(GridManager::kReinforcementIndex);  // first empty tile: [4,3]
    Tile(0, 0).currentCharacter = Instantiate(merge_test::Assets().Unit("pd0"), grid->friendPool.Get());
    ASSERT_EQ(IdAt(4, 3), "null");
    EXPECT_EQ(UnitAt(4, 3)->Level, 4);
    ASSERT_EQ(IdAt(0, 0), "pd0");

    grid->SaveFriendlyGridData();
    EXPECT_EQ(Stored(), kEmptyRows);
    grid->ResetGrid();
    EXPECT_EQ(UnitCount(), 0);
}

TEST_F(GridManagerTest, BoughtUnitsFillTheLastColumnFromTheLastRowFirst) {
    grid->ResetGrid();
    const std::pair<int, int> expected[] = {{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {4, 2}};
    for (auto [r, c] : expected) {
        grid->SpawmOneMeleeChar();
        ASSERT_EQ(IdAt(r, c), "pm1") << r << "," << c;
        GameObject& unit = *Tile(r, c).currentCharacter;
        EXPECT_TRUE(unit.CompareTag("Player"));
        EXPECT_TRUE(unit.GetComponent<Drag>()->enabled());
        EXPECT_EQ(unit.transform().parent(), &grid->friendPool->transform());
        EXPECT_EQ(grid->stringRawFriendlyData[static_cast<size_t>(r)][static_cast<size_t>(c)], "pm1");
    }
    grid->SpawmOneRangedChar();
    EXPECT_EQ(IdAt(3, 2), "pr1");
    EXPECT_EQ(Stored(), Layout({{{4, 3}, "pm1"},
                                {{3, 3}, "pm1"},
                                {{2, 3}, "pm1"},
                                {{1, 3}, "pm1"},
                                {{0, 3}, "pm1"},
                                {{4, 2}, "pm1"},
                                {{3, 2}, "pr1"}}));
}

TEST_F(GridManagerTest, FullGridRefusesAnotherUnitAndFreedTilesCountAsEmpty) {
    grid->ResetGrid();
    for (int i = 0; i < 20; ++i) grid->SpawmOneRangedChar();
    EXPECT_TRUE(grid->IsFullPos());
    std::string saved = Stored();
    {
        LogCapture log;
        grid->SpawmOneMeleeChar();
        grid->SpawmMeleeSodier(GridManager::kReinforcementIndex);
        EXPECT_EQ(log.Count(LogKind::Log), 2);
        EXPECT_TRUE(log.Contains("No More Space"));
    }
    EXPECT_EQ(grid->friendPool->children().size(), 20u);
    EXPECT_EQ(Stored(), saved);

    Destroy(Tile(2, 1).currentCharacter.Get());
    Step();
    EXPECT_FALSE(grid->IsFullPos());
    auto empty = grid->EmptyFriendlyTiles();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].Get(), &Tile(2, 1));
}

TEST_F(GridManagerTest, SpawnWithAnIndexOutsideTheListIsAnError) {
    grid->ResetGrid();
    LogCapture log;
    grid->SpawmRangeSodier(11);
    grid->SpawmMeleeSodier(-1);
    EXPECT_EQ(log.Count(LogKind::Error), 2);
    EXPECT_EQ(UnitCount(), 0);
}

// A bad saved string keeps every cell that can be built, leaves the rest empty, reports once and
// never rewrites what is stored.
TEST_F(GridManagerTest, MalformedSavedStringsKeepWhatCanBeBuilt) {
    // The given pieces, padded with "null" up to `total`.
    auto pieces = [](std::vector<std::string> head, size_t total, const std::string& separator = " ") {
        while (head.size() < total) head.push_back("null");
        std::string text;
        for (const auto& p : head) text += (text.empty() ? "" : separator) + p;
        return text;
    };
    struct Case {
        std::string stored;
        int units;
        int errors;
    };
    const Case cases[] = {
        {pieces({"pm1", "pr2"}, 2), 2, 1},                         // too few pieces
        {"", 0, 1},                                                // nothing at all
        {pieces({"pm1", "pr2", "pmx", "pm3"}, 20), 3, 1},          // a level that is not a number
        {pieces({"pm0", "pm12", "p", "pr", "pm3"}, 20), 1, 1},     // no template, too short
        {pieces({"pm1", "pr2", "pm5"}, 20) + " pr9 pr9", 3, 0},    // extra pieces are ignored
        {pieces({"PM1", "pd0", "xx9", "pm3"}, 20, "\n\n"), 1, 0},  // neither melee nor ranged
    };
    for (const Case& c : cases) {
        Store(c.stored);
        LogCapture log;
        grid->ResetGrid();
        EXPECT_EQ(UnitCount(), c.units) << '"' << c.stored << '"';
        EXPECT_EQ(log.Count(LogKind::Error), c.errors) << '"' << c.stored << '"';
        EXPECT_EQ(Stored(), c.stored) << "the stored string is left alone";
        Step();
    }
    Store("pm1 pr2");
    grid->ResetGrid();
    EXPECT_EQ(IdAt(0, 0), "pm1");
    EXPECT_EQ(IdAt(0, 1), "pr2");
    EXPECT_EQ(grid->stringRawFriendlyData[4][3], "null");
}

TEST_F(GridManagerTest, DuplicateSearchFindsTheFirstRepeatedIdInRowMajorOrder) {
    bool found = false;
    Vec2 first{9, 9}, second{9, 9};
    Store(Layout({{{0, 3}, "pr2"}, {{1, 1}, "pm1"}, {{2, 0}, "pr2"}, {{3, 3}, "pm1"}}));
    grid->LoadFriendlyGridData();
    grid->CheckIfThereIsAnySameCharForTutorial(found, first, second);
    EXPECT_TRUE(found);
    EXPECT_EQ(first, (Vec2{0, 3}));
    EXPECT_EQ(second, (Vec2{2, 0}));

    Store(Layout({{{0, 3}, "pr2"}, {{1, 1}, "pm1"}, {{3, 3}, "pm2"}}));
    grid->LoadFriendlyGridData();
    grid->CheckIfThereIsAnySameCharForTutorial(found, first, second);
    EXPECT_FALSE(found);
    EXPECT_EQ(first, (Vec2{0, 0}));
    EXPECT_EQ(second, (Vec2{0, 0}));
}

TEST_F(GridManagerTest, MergeHintsShowOnPairsBelowTheTopLevel) {
    Store(Layout({{{0, 0}, "pm10"}, {{0, 1}, "pm10"}, {{2, 2}, "pm9"}, {{4, 3}, "pm9"}, {{3, 1}, "pr4"}}));
    grid->ResetGrid();
    Tile(4, 3).transform().SetLocalScale({2, 2, 2});
    grid->ShowEffectIfThereIsAnySameChar();
    auto shown = [&](int r, int c) { return Tile(r, c).mergeEffectPrefab->activeSelf(); };
    EXPECT_FALSE(shown(0, 0));
    EXPECT_FALSE(shown(0, 1));
    EXPECT_FALSE(shown(3, 1));
    EXPECT_TRUE(shown(2, 2));
    ASSERT_TRUE(shown(4, 3));

    // Sized for level 9 in world units, whatever the tile's own scale.
    auto* effect = Tile(4, 3).mergeEffectPrefab->GetComponent<MergeFriendlyEffect>();
    EXPECT_NEAR(effect->transform().lossyScale().x, 0.97f, 1e-5f);
    EXPECT_EQ(effect->transform().parent(), &Tile(4, 3).transform());
    EXPECT_EQ(effect->CYLINDER01->sharedMaterial(), effect->cylinderMaterialMelee);
    EXPECT_EQ(effect->CIRCLE03->sharedMaterial(), effect->circleMaterialMelee);
    EXPECT_EQ(effect->PARTICLE->startColorMin, effect->StartColor1Melee);

    EventManager::OnStartAutoBattle.Raise();
    EXPECT_FALSE(shown(2, 2));
    EXPECT_FALSE(shown(4, 3));
}

TEST_F(GridManagerTest, MergeHintScaleAndColoursFollowTheUnit) {
    auto* effect = Tile(0, 0).mergeEffectPrefab->GetComponent<MergeFriendlyEffect>();
    EXPECT_NEAR(effect->ScaleForLevel(1), 0.73f, 1e-6f);
    EXPECT_NEAR(effect->ScaleForLevel(10), 1.0f, 1e-6f);
    Store(Layout({{{0, 0}, "pr1"}, {{0, 1}, "pr1"}}));
    grid->ResetGrid();
    grid->ShowEffectIfThereIsAnySameChar();
    EXPECT_NEAR(effect->transform().lossyScale().y, 0.73f, 1e-5f);
    EXPECT_EQ(effect->CYLINDER02->sharedMaterial(), effect->cylinderMaterialRanged);
    EXPECT_EQ(effect->PARTICLE->startColorMax, effect->StartColor2Ranged);
}

TEST_F(GridManagerTest, MoveTargetSearch) {
    struct Case {
        std::string layout;
        Vec2 target, source;
    };
    const Case cases[] = {
        {Layout({}), {0, 0}, {0, 0}},
        {Layout({{{4, 3}, "pm1"}}), {4, 0}, {4, 3}},
        {Layout({{{4, 3}, "pr1"}}), {0, 3}, {4, 3}},
        {Layout({{{0, 2}, "pr1"}, {{3, 2}, "pr2"}}), {1, 2}, {0, 2}},
        // All three front cells taken: the walk goes on down the column.
        {Layout({{{0, 1}, "pr1"}, {{1, 1}, "pr1"}, {{2, 1}, "pr3"}}), {0, 0}, {2, 1}},
        {Layout({{{0, 1}, "pr1"}, {{1, 1}, "pr1"}, {{2, 1}, "pr3"}, {{3, 1}, "pm2"}}), {3, 0}, {3, 1}},
        // The last column that sets them wins.
        {Layout({{{2, 0}, "pm1"}, {{4, 3}, "pr1"}}), {0, 3}, {4, 3}},
    };
    for (const Case& c : cases) {
        Store(c.layout);
        grid->ResetGrid();
        Vec2 target{9, 9}, source{9, 9};
        grid->CheckNullAndUnnullGrid(target, source);
        EXPECT_EQ(target, c.target) << c.layout;
        EXPECT_EQ(source, c.source) << c.layout;
        Step();
    }
}

TEST_F(GridManagerTest, CrowdArrivalIsTakenOnceAndDisarmsTheTrigger) {
    grid->ResetGrid();
    Vec3 trigger = grid->transform().TransformPoint(grid->boxCollider->center);
    auto visitor = [&](const char* tag) {
        GameObject* go = GameObject::Create("Soldier");
        go->SetTag(tag);
        go->AddComponent<SphereCollider>()->radius = 0.3f;
        go->transform().SetPosition(trigger + Vec3{0, 0, -5});
        return go;
    };
    GameObject* stranger = visitor("Untagged");
    Step();
    stranger->transform().SetPosition(trigger);
    Step();
    EXPECT_FALSE(grid->isTriggered);

    GameObject* soldier = visitor("Player");
    Step();
    soldier->transform().SetPosition(trigger);
    Step();
    EXPECT_TRUE(grid->isTriggered);
    EXPECT_FALSE(grid->boxCollider->enabled());

    grid->ResetGrid();
    EXPECT_FALSE(grid->isTriggered);
    EXPECT_TRUE(grid->boxCollider->enabled());
}

TEST_F(GridManagerTest, ArrivingCrowdGetsTheEmptyTilesAndCountsTheRest) {
    std::string saved;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) saved += (r == 4 && c == 3) || (r == 0 && c == 0) ? "null " : "pr3 ";
        saved += "\n";
    }
    Store(saved);
    grid->ResetGrid();

    auto* manager = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    GameObject* crowdObject = GameObject::Create("Crowd");
    crowdObject->transform().SetPosition({0, 0, -30});
    auto* crowd = crowdObject->AddComponent<CharacterNumberControl>();
    crowd->defaultCharacter = merge_test::Assets().Unit("pd0");
    manager->characterNumberControl = crowd;
    Step();  // the crowd starts with its default soldier
    for (const char* id : {"pr1", "pm1", "pr1"}) Instantiate(merge_test::Assets().Unit(id), crowdObject);
    ASSERT_EQ(crowdObject->children().size(), 4u);
    GameObject* first = crowdObject->children()[0].get();
    GameObject* second = crowdObject->children()[1].get();

    crowdObject->transform().SetPosition(grid->transform().TransformPoint(grid->boxCollider->center));
    Step();
    ASSERT_TRUE(grid->isTriggered);
    EXPECT_EQ(Tile(4, 3).currentCharacter.Get(), first);
    EXPECT_EQ(Tile(0, 0).currentCharacter.Get(), second);
    EXPECT_EQ(second->transform().parent(), &grid->friendPool->transform());
    EXPECT_EQ(manager->meleeCharRemain, 1);
    EXPECT_EQ(manager->rangedCharRemain, 1);
    EXPECT_TRUE(grid->IsFullPos());
    Step();
    EXPECT_EQ(crowdObject->children().size(), 0u);
}

TEST_F(GridManagerTest, EmptyTilesAreHandedOutColumnByColumnFromTheBack) {
    Store(Layout({{{3, 3}, "pm1"}, {{4, 2}, "pm1"}, {{0, 0}, "pr1"}}));
    grid->ResetGrid();
    std::vector<std::pair<int, int>> order;
    for (const auto& tile : grid->EmptyFriendlyTiles())
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                if (tile.Get() == &Tile(r, c)) order.emplace_back(r, c);
    const std::vector<std::pair<int, int>> expected = {{4, 3}, {2, 3}, {1, 3}, {0, 3}, {3, 2}, {2, 2},
                                                       {1, 2}, {0, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 1},
                                                       {0, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
    EXPECT_EQ(order, expected);
}

TEST_F(GridManagerTest, FadeOutOverOneSecondAndResetShowsTheGridAtOnce) {
    auto alpha = [&](size_t i) { return grid->allGridRenderers[i]->material()->color().a; };
    ASSERT_EQ(grid->allGridRenderers.size(), 40u);
    grid->ResetGrid();
    grid->FadeOutGrid();
    Step(25);
    EXPECT_GT(alpha(0), 0.0f);
    EXPECT_LT(alpha(0), 1.0f);
    Step(30);
    for (size_t i = 0; i < grid->allGridRenderers.size(); ++i) EXPECT_EQ(alpha(i), 0.0f);

    grid->FadeOutGrid();
    Step();
    grid->ResetGrid();
    EXPECT_EQ(alpha(7), 1.0f);
    Step(60);
    EXPECT_EQ(alpha(7), 1.0f) << "a fade still running must not take the grid away";
}

TEST_F(GridManagerTest, EnemyFormationIsLaidOutOnTheEnemyGrid) {
    grid->ResetGrid();
    grid->ResetGrid();
    Step();
    ASSERT_EQ(grid->enemyPool->children().size(), 2u);
    GridEnemy& tile = *grid->gridEnemy[2][3];
    ASSERT_FALSE(tile.IsEmpty());
    EXPECT_EQ(tile.currentCharacter->GetComponent<Class_Character>()->ID, "er2");
    EXPECT_TRUE(tile.currentCharacter->CompareTag("Enemy"));
    EXPECT_EQ(tile.currentCharacter->transform().position(), tile.transform().position());
    EXPECT_FALSE(grid->gridEnemy[0][1]->IsEmpty());
    EXPECT_TRUE(grid->gridEnemy[0][0]->IsEmpty());
}

TEST_F(GridManagerTest, UnitsKeepTheirSizeOnAScaledGrid) {
    grid->transform().SetLocalScale({2, 2, 2});
    grid->SpawmOneMeleeChar();
    Transform& unit = Tile(4, 3).currentCharacter->transform();
    EXPECT_EQ(unit.localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(unit.lossyScale(), (Vec3{1, 1, 1}));
}

TEST_F(GridManagerTest, ASecondGridRemovesItself) {
    GridManager* second = content::BuildMergeGrid(merge_test::Assets());
    EXPECT_EQ(second, grid);
    Step();
    EXPECT_EQ(FindObjectsOfType<GridManager>().size(), 1u);
    EXPECT_EQ(GridManager::instance.Get(), grid);
}

}  // namespace
